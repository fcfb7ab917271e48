// SPDX-License-Identifier: GPL-3.0-or-later
// The lines the page's engine is held to the native build on, and the native
// build's objects for them.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

// A generator of its own (MINSTD), so that the lines are the same anywhere.
export function generatedLines(count) {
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
export const hostileLines = [
  '3*(7-2)#', '4/0#', '(1#', '1)#', '1 2#', '', '#', '1+2', '+#', '2(3)#', '()#', '(1)2#',
  '1+/2#', '(-1)#', '(1+)#', '9'.repeat(127) + '*' + '9'.repeat(126) + '#',
  '('.repeat(120) + '1' + ')'.repeat(120) + '#', '1+'.repeat(127) + '1#', '7'.repeat(300) + '#',
  '1' + '0'.repeat(300) + '#', '1/3#', '2/3*3#', '1\\2#', '"1"+2#', '\x1b[31m1#', '1+2#\r',
].map(ascii).concat([Uint8Array.from([0x31, 0x2b, 0x00, 0x32, 0x23]),
  Uint8Array.from([0xff, 0x31, 0x23]), new TextEncoder().encode('（１＋２）×３＃')]);

export function nativeObjects(binary, lines) {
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
