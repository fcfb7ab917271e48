// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a real browser (Debian's chromium, headless, driven by
// puppeteer-core): typing, keys, links good, bad and hostile, the two
// languages, the one file opened from file://, the accessibility rules that
// axe-core checks, and the layout of a small window and a phone.
//   ORVANE_WEB=build/web ORVANE_CHROMIUM=/usr/bin/chromium node --test web/tests
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFileSync, existsSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { generatedLines, hostileLines, nativeObjects } from './lines.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const web = path.resolve(root, process.env.ORVANE_WEB ?? 'build/web');
const single = path.resolve(root, process.env.ORVANE_WEB_SINGLE ?? 'build/web-single/orvane.html');
const chromium = process.env.ORVANE_CHROMIUM ?? '/usr/bin/chromium';
const binary = path.resolve(root, process.env.ORVANE_BINARY ?? 'build/release/console/orvane');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm' };

let server;
let browser;
let origin;

before(async () => {
  server = createServer((request, response) => {
    const name = path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = path.join(web, name === '/' ? 'index.html' : name);
    if (!file.startsWith(web) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await puppeteer.launch({ executablePath: chromium, headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--lang=en-US'] });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Opens the page at `query` and waits until it is ready; the page's errors
// fail the test.
async function open(query = '', viewport = { width: 1280, height: 800 }, url = null) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.setViewport(viewport);
  await page.goto(url ?? `${origin}/${query}`);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  page.errors = errors;
  return page;
}

const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
const litCell = (page) => page.evaluate(() => {
  const cell = document.querySelector('#table td.lit');
  if (!cell) return null;
  const row = cell.parentElement;
  const head = document.querySelector('#table thead tr').cells[cell.cellIndex];
  return { row: row.cells[0].textContent, column: head.textContent, entry: cell.textContent };
});

test('a typed line: its answer, and its steps by keys', async () => {
  const page = await open();
  await page.$eval('#line', (e) => { e.value = ''; });
  await page.type('#line', '3*(7-2)#');
  await page.keyboard.press('Enter');
  assert.equal(await text(page, '#answer'), '计算结果为:15.0000。');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'stepper');
  assert.equal(await page.$eval('#exercises', (e) => e.getBoundingClientRect().height), 0,
    'no exercises, no buttons for them');
  assert.equal(await text(page, '#position'), 'Step 1 of 10');
  assert.equal(await text(page, '#shown-line mark'), '3');
  assert.equal(await text(page, '#action'), 'push the literal 3');
  await page.keyboard.press('ArrowRight');
  assert.equal(await text(page, '#shown-line mark'), '*');
  assert.deepEqual(await litCell(page), { row: '*', column: '#', entry: '>' });
  await page.keyboard.press('End');
  assert.equal(await text(page, '#position'), 'Step 10 of 10');
  await page.keyboard.type('6');
  await page.keyboard.press('Enter');
  assert.equal(await text(page, '#position'), 'Step 6 of 10');
  assert.deepEqual(await page.$$eval('#operands li', (l) => l.map((e) => e.textContent)),
    ['3', '7', '2']);
  assert.equal(await litCell(page), null, 'a literal is pushed without the table');
  assert.match(await text(page, '#said'), /^Step 6 of 10\./);
  await page.click('#next');
  assert.deepEqual(await litCell(page), { row: ')', column: '-', entry: '<' });
  assert.equal(await page.$eval('#table td.lit', (e) => e.getAttribute('aria-label')),
    'Row ), column -: <');
  assert.equal(await page.$eval('#link', (e) => e.getAttribute('href')),
    '?line=3*(7-2)%23&step=7&lang=en');
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'line');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a link to a step, in Chinese; bad values clamped or passed over', async () => {
  const page = await open('?line=3*(7-2)%23&step=7&lang=zh');
  assert.equal(await text(page, '#position'), '第 7 步，共 10 步');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'zh-CN');
  assert.match(await text(page, '#action'), /7-2=5/);
  await page.close();
  for (const [query, position] of [['?line=1%2B2%23&step=99', 'Step 5 of 5'],
    ['?line=1%2B2%23&step=-3&lang=xx', 'Step 1 of 5'], ['?line=1%2B2%23&step=abc', 'Step 1 of 5'],
    ['?line=%E0%A4%A&step=2', 'Step 2 of 10']]) {
    const bad = await open(query);
    assert.equal(await text(bad, '#position'), position, query);
    assert.deepEqual(bad.errors, [], query);
    await bad.close();
  }
});

test('the quiz: asked before it is shown, the verdicts and the score', async () => {
  const page = await open('?line=3*(7-2)%23&mode=quiz');
  await page.focus('#stepper');
  assert.equal(await text(page, '#action'), 'push the literal 3', 'a literal is not asked');
  await page.keyboard.press('ArrowRight');
  assert.equal(await text(page, '#question'), '* over #: what does this step do?');
  assert.equal(await text(page, '#action'), '', 'the step waits for the answer');
  assert.equal(await litCell(page), null);
  await page.keyboard.press('End');
  assert.equal(await text(page, '#position'), 'Step 2 of 10', 'no step past one not answered');
  await page.keyboard.type('<');
  assert.equal(await text(page, '#verdict'), 'Not <: the answer is >. row *, column #: > — stack *');
  assert.equal(await text(page, '#action'), 'push *');
  const answers = ['>', '>', '<', '<', '<', '='];  // the rest: all right but the fifth
  for (let n = 0; n < 20 && answers.length > 0; ++n) {
    if (await page.$eval('#asking', (e) => !e.hidden)) {
      await page.keyboard.type(answers.shift());
    } else {
      await page.keyboard.press('ArrowRight');
    }
  }
  await page.keyboard.press('End');
  assert.equal(await text(page, '#position'), 'Step 10 of 10');
  assert.equal(await text(page, '#score'), 'steps right: 5 of 7 (missed: step 2, 8)');
  assert.match(await page.$eval('#link', (e) => e.getAttribute('href')), /&mode=quiz&/);
  await page.close();
});

test('the language switch, and seeded exercises as the console makes them', async () => {
  const page = await open('?seed=7&level=2&count=3');
  const native = spawnSync(binary, ['--exercises=3', '--seed=7', '--level=2', '--trace-format=json'],
    { input: '' });
  const lines = String(native.stdout).trim().split('\n').map((l) => JSON.parse(l).line);
  assert.equal(await text(page, '#exercise'), 'Exercise 1 of 3');
  assert.equal(await page.$eval('#line', (e) => e.value), lines[0]);
  await page.click('#next-exercise');
  assert.equal(await page.$eval('#line', (e) => e.value), lines[1]);
  await page.click('button[data-lang="zh"]');
  assert.equal(await text(page, '#exercise'), '第 2 题，共 3 题');
  assert.equal(await text(page, '#action'), '将 ( 压入运算符栈：左括号总入栈');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'zh-CN');
  assert.equal(await page.$$eval('#trace tbody tr', (rows) => rows.length) > 5, true);
  assert.equal(await page.$eval('#rewritten li', (e) => e.textContent), '(34-38)-42');
  await page.close();
});

test('in the browser, the steps as data of the native build, line for line', async () => {
  const lines = hostileLines.concat(generatedLines(20000));
  const native = nativeObjects(binary, lines);
  const page = await open();
  const traces = await page.evaluate(async (all) => {
    const engine = await createOrvane();
    return all.map((numbers) => {
      const bytes = Uint8Array.from(numbers);
      const at = engine._malloc(bytes.length + 1);
      engine.HEAPU8.set(bytes, at);
      const text = engine.UTF8ToString(engine._orvane_evaluate(at, bytes.length));
      engine._free(at);
      return JSON.parse(text).trace;
    });
  }, lines.map((l) => [...l]));
  let compared = 0;
  traces.forEach((trace, i) => {
    if (!native.has(i + 1)) return;  // read as the clear command: nothing written
    assert.deepStrictEqual({ ...trace, number: i + 1 }, native.get(i + 1), `line ${i + 1}`);
    ++compared;
  });
  assert.ok(compared > 18000, `${compared} compared`);
  await page.close();
});

test('a hostile link is text, never markup', async () => {
  const page = await open('?line=%3Cimg%20src%3Dx%20onerror%3Dwindow.taken%3D1%3E1%2B2%23');
  assert.equal(await page.$$eval('img', (images) => images.length), 0);
  assert.equal(await page.evaluate(() => window.taken), undefined);
  assert.equal(await page.$eval('#line', (e) => e.value), '<img src=x onerror=window.taken=1>1+2#');
  assert.match(await text(page, '#shown-line'), /^<img src=x onerror=window.taken=1>1\+2#$/);
  await page.close();
});

test('a line longer than 255 bytes is cut at a whole character', async () => {
  const page = await open();
  await page.$eval('#line', (e) => { e.value = ''; });
  await page.type('#line', `${'1+'.repeat(126)}三#`);
  const kept = await page.$eval('#line', (e) => new TextEncoder().encode(e.value).length);
  assert.equal(kept, 255);
  assert.equal(await page.$eval('#line', (e) => e.value), `${'1+'.repeat(126)}三`);
  await page.close();
});

test('a pasted line is cut as a typed one', async () => {
  const page = await open();
  await page.$eval('#line', (e) => {
    e.value = `${'9'.repeat(254)}＋1#`;  // as a paste leaves it, then its input event
    e.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
  });
  assert.equal(await page.$eval('#line', (e) => e.value), '9'.repeat(254));
  await page.close();
});

test('the one file works from file://', async () => {
  const page = await open('', undefined, `file://${single}?line=2*3%23`);
  assert.equal(await text(page, '#answer'), '计算结果为:6.0000。');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('no accessibility rule broken (axe-core), in the light scheme and the dark', async () => {
  for (const scheme of ['light', 'dark']) {
    const page = await browser.newPage();
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await page.setBypassCSP(true);  // to let axe in; the page's own policy refuses it
    await page.goto(`${origin}/?line=3*(7-2)%23&step=7&mode=quiz`);
    await page.waitForSelector('body[data-ready="true"]');
    await page.addScriptTag({ path: path.join(root, 'web/node_modules/axe-core/axe.min.js') });
    const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];
    const result = await page.evaluate(async (runOnly) => {
      for (const details of document.querySelectorAll('details')) details.open = true;
      return {
        version: window.axe.version,
        rules: runOnly.map((tag) => window.axe.getRules([tag]).length > 0),
        violations: (await window.axe.run(document, { runOnly })).violations
          .map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`),
      };
    }, tags);
    assert.match(result.version, /^4\./);
    assert.deepEqual(result.rules, tags.map(() => true), 'axe has rules for every tag');
    assert.deepEqual(result.violations, [], scheme);
    await page.close();
  }
});

test('a small window and a phone: no scrolling sideways, the table in sight', async () => {
  for (const viewport of [{ width: 1280, height: 800 }, { width: 640, height: 400 },
    { width: 375, height: 667 }]) {
    const page = await open('?line=(1%2B2)*3%2F4-5%23&step=3', viewport);
    const layout = await page.evaluate(() => ({
      wide: document.documentElement.scrollWidth <= document.documentElement.clientWidth,
      table: document.querySelector('#table').getBoundingClientRect().width > 0,
    }));
    assert.deepEqual(layout, { wide: true, table: true }, JSON.stringify(viewport));
    await page.screenshot({ path: path.join(web, `..`, `web-${viewport.width}.png`) });
    await page.close();
  }
});
