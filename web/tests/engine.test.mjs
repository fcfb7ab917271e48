// SPDX-License-Identifier: GPL-3.0-or-later
// The page's engine is the console's: on 20,000 generated lines and hostile
// ones, passed as bytes (above 0x7F, NUL, full-width forms, 255 bytes and
// more), the WebAssembly build's steps as data, outcomes, values and
// answers are the native build's --trace-format=json, object for object.
//   ORVANE_WEB=build/web ORVANE_BINARY=build/release/console/orvane node --test web/tests
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { generatedLines, hostileLines, nativeObjects } from './lines.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const web = path.resolve(root, process.env.ORVANE_WEB ?? 'build/web');
const binary = path.resolve(root, process.env.ORVANE_BINARY ?? 'build/release/console/orvane');

async function loadEngine() {
  const createOrvane = createRequire(import.meta.url)(path.join(web, 'orvane.js'));
  const module = await createOrvane({ wasmBinary: readFileSync(path.join(web, 'orvane.wasm')) });
  const evaluate = (bytes) => {
    const at = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, at);
    const text = module.UTF8ToString(module._orvane_evaluate(at, bytes.length));
    module._free(at);
    return JSON.parse(text);
  };
  evaluate.language = (chinese) => module._orvane_language(chinese);
  return evaluate;
}

test('the same steps, outcomes, values and answers as the native build', async () => {
  const evaluate = await loadEngine();
  const lines = hostileLines.concat(generatedLines(20000));
  const native = nativeObjects(binary, lines);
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

test('the answer texts, character for character, and the words in both languages', async () => {
  const evaluate = await loadEngine();
  const said = (line) => evaluate(new TextEncoder().encode(line));
  assert.equal(said('3*(7-2)#').answer, '计算结果为:15.0000。');
  const errors = ['4/0#', '(1#', '1+#', '1+2'].map((line) => said(line).answer);
  assert.equal(new Set(errors).size, 4, 'four error texts');
  assert.match(errors[0], /除数为0/);
  assert.equal(said('3*(7-2)#').words[0], 'push the literal 3');
  assert.deepEqual(said('3*(7-2)#').now.slice(6, 9), ['3*(5)', '3*5', '15']);
  assert.ok(said('（１＋２）＃').full_width);
  evaluate.language(1);
  assert.equal(said('3*(7-2)#').words[0], '将整数 3 压入操作数栈');
  assert.match(said('3*(7-2)#').sentences[0], /^第 1 步，共 10 步。/);
  assert.equal(said('3*(7-2)#').answer, '计算结果为:15.0000。', 'the calculator\'s texts never change');
});
