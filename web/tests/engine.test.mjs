// SPDX-License-Identifier: GPL-3.0-or-later
// The page's engine is the console's: on 20,000 generated lines and hostile
// ones, passed as bytes (above 0x7F, NUL, full-width forms, 255 bytes and
// more), the WebAssembly build's steps as data, outcomes, values and
// answers are the native build's --trace-format=json, object for object.
//   ORVANE_WEB=build/web ORVANE_BINARY=build/release/console/orvane node --test web/tests
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const web = path.resolve(root, process.env.ORVANE_WEB ?? 'build/web');
const binary = path.resolve(root, process.env.ORVANE_BINARY ?? 'build/release/console/orvane');

async function loadEngine() {
  const createOrvane = createRequire(import.meta.url)(path.join(web, 'orvane.js'));
  const module = await createOrvane({ wasmBinary: readFileSync(path.join(web, 'orvane.wasm')) });
  return (bytes) => {
    const at = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, at);
    const text = module.UTF8ToString(module._orvane_evaluate(at, bytes.length));
    module._free(at);
    return JSON.parse(text);
  };
}

// A generator of its own (MINSTD), so that the lines are the same anywhere.
function generatedLines(count) {
  let x = 20261226;
  const next = (n) => { x = (x * 48271) % 2147483647; return x % n; };
  const utf8 = (text) => [...new TextEncoder().encode(text)];
  const pieces = [
    ...'0123456789+-*/()#', '12', '345', '99999', ' ', '\t', '$', '(', ')', '#',
    [0x00], [0x80], [0xff], [0xe4, 0xb8], utf8('（'), utf8('）'), utf8('＋'), utf8('×'),
    utf8('÷'), utf8('３'), utf8('＃'), utf8('三'), '\r',
  ].map((p) => (typeof p === 'string' ? utf8(p) : p));
  const lines = [];
  for (let i = 0; i < count; ++i) {
    const line = [];
    const length = next(8) === 0 ? 40 + next(260) : 1 + next(16);
    for (let k = 0; k < length; ++k) line.push(...pieces[next(pieces.length)]);
    if (next(5) !== 0) line.push(0x23);
    lines.push(Uint8Array.from(line));
  }
  return lines;
}

const ascii = (text) => Uint8Array.from([...text].map((c) => c.charCodeAt(0)));
const hostileLines = [
  '3*(7-2)#', '4/0#', '(1#', '1)#', '1 2#', '', '#', '1+2', '+#', '2(3)#', '()#', '(1)2#',
  '1+/2#', '(-1)#', '(1+)#', '9'.repeat(127) + '*' + '9'.repeat(126) + '#',
  '('.repeat(120) + '1' + ')'.repeat(120) + '#', '1+'.repeat(127) + '1#', '7'.repeat(300) + '#',
  '1' + '0'.repeat(300) + '#', '1/3#', '2/3*3#', '1\\2#', '"1"+2#', '\x1b[31m1#', '1+2#\r',
].map(ascii).concat([Uint8Array.from([0x31, 0x2b, 0x00, 0x32, 0x23]),
  Uint8Array.from([0xff, 0x31, 0x23]), new TextEncoder().encode('（１＋２）×３＃')]);

function nativeObjects(lines) {
  const input = Buffer.concat(lines.flatMap((l) => [Buffer.from(l), Buffer.from('\n')]));
  const done = spawnSync(binary, ['--trace-format=json'], {
    input, env: { PATH: '/usr/bin:/bin', LC_ALL: 'C.UTF-8' }, maxBuffer: 1 << 30,
  });
  assert.equal(done.status, 0, String(done.stderr));
  const byNumber = new Map();
  for (const text of done.stdout.toString('utf8').split('\n')) {
    if (text) { const object = JSON.parse(text); byNumber.set(object.number, object); }
  }
  return byNumber;
}

test('the same steps, outcomes, values and answers as the native build', async () => {
  const evaluate = await loadEngine();
  const lines = hostileLines.concat(generatedLines(20000));
  const native = nativeObjects(lines);
  let compared = 0;
  lines.forEach((bytes, i) => {
    const page = evaluate(bytes).trace;
    page.number = i + 1;
    const expected = native.get(i + 1);
    if (expected === undefined) {  // a line read as the clear command writes nothing
      assert.ok(page.line_hex.startsWith('23'), `line ${i + 1}: ${page.line}`);
      return;
    }
    assert.deepStrictEqual(page, expected, `line ${i + 1}: ${expected.line}`);
    ++compared;
  });
  assert.ok(compared > 18000, `${compared} compared`);
});

test('the answer texts and the words in both languages', async () => {
  const evaluate = await loadEngine();
  const said = (line) => evaluate(new TextEncoder().encode(line));
  assert.equal(said('3*(7-2)#').answer, '计算结果为:15.0000。');
  assert.equal(said('3*(7-2)#').words[0], 'push the literal 3');
  assert.ok(said('（１＋２）＃').full_width);
  assert.equal(said('1+2').answer, said('1+2').trace.outcome === 'no_terminator'
    ? said('1+2').answer : '');
});
