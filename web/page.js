// SPDX-License-Identifier: GPL-3.0-or-later
// The page: a line evaluated by the console's own engine, compiled to
// WebAssembly, and its steps shown one at a time. Everything the line brings
// reaches the page as text, never as markup.
'use strict';

const words = {
  en: {
    tagline: 'Two-stack evaluation, step by step', lineLabel: 'Expression, ending in #',
    evaluate: 'Evaluate', steps: 'Steps', operators: 'Operators', operands: 'Operands',
    caption: 'Row: the incoming character. Column: the top of the operator stack.',
    first: 'Home', back: '← Back', next: 'Next →', last: 'End', link: 'Link to this step',
    position: (k, n) => `Step ${k} of ${n}`, now: 'Now:', languages: 'Language',
    lit: (row, column, entry) => `Row ${row}, column ${column}: ${entry}`,
    licence: 'Free software under the GNU General Public License, version 3 or later; ' +
      'it comes with no warranty.', source: 'Its source, which you may have:',
    refused: 'The syntax check refuses this line: no step is taken.',
  },
  zh: {
    tagline: '双栈求值，逐步查看', lineLabel: '表达式，以 # 结束', evaluate: '计算',
    steps: '步骤', operators: '运算符栈', operands: '操作数栈',
    caption: '行：读入的字符。列：运算符栈的栈顶。', first: '开头', back: '← 上一步',
    next: '下一步 →', last: '结尾', link: '链接到这一步',
    position: (k, n) => `第 ${k} 步，共 ${n} 步`, now: '现在：', languages: '语言',
    lit: (row, column, entry) => `第 ${row} 行，第 ${column} 列：${entry}`,
    licence: '自由软件，依照 GNU 通用公共许可证第 3 版或更新版本发布；不提供任何担保。',
    source: '源代码，你可以获得：', refused: '语法检查拒绝了这一行：没有执行任何步骤。',
  },
};

const $ = (id) => document.getElementById(id);
const state = { lang: 'en', result: null, step: 0, typedStep: '', table: null, engine: null };

// The query's values, each read with decodeURIComponent, so that a "+" in a
// line stays a "+"; a value that does not decode is passed over.
function query() {
  const values = {};
  for (const part of location.search.slice(1).split('&')) {
    const [key, ...rest] = part.split('=');
    try { values[decodeURIComponent(key)] = decodeURIComponent(rest.join('=')); } catch (e) { }
  }
  return values;
}

// Returns the first 255 bytes of `text` in UTF-8 that are whole characters,
// the console's rule for a line.
function cutToLine(text) {
  const encoder = new TextEncoder();
  let bytes = 0;
  let kept = '';
  for (const character of text) {
    const length = encoder.encode(character).length;
    if (bytes + length > 255) break;
    bytes += length;
    kept += character;
  }
  return kept;
}

function evaluateBytes(bytes) {
  const engine = state.engine;
  const at = engine._malloc(bytes.length + 1);
  engine.HEAPU8.set(bytes, at);
  const text = engine.UTF8ToString(engine._orvane_evaluate(at, bytes.length));
  engine._free(at);
  return JSON.parse(text);
}

// How a byte of the line is shown, as the console's trace shows it.
function shownByte(byte) {
  if (byte === 0x5c) return '\\\\';
  if (byte >= 0x20 && byte < 0x7f) return String.fromCharCode(byte);
  return { 9: '\\t', 13: '\\r', 10: '\\n' }[byte] ?? `\\x${byte.toString(16).padStart(2, '0')}`;
}

function setText(id, text) { $(id).textContent = text; }

function showWords() {
  const w = words[state.lang];
  document.documentElement.lang = state.lang === 'zh' ? 'zh-CN' : 'en';
  setText('tagline', w.tagline); setText('line-label', w.lineLabel);
  setText('evaluate', w.evaluate); setText('stepper-title', w.steps);
  setText('operators-title', w.operators); setText('operands-title', w.operands);
  setText('table-caption', w.caption); setText('first', w.first); setText('back', w.back);
  setText('next', w.next); setText('last', w.last); setText('link', w.link);
  setText('licence', w.licence); setText('source-words', w.source);
  $('languages').setAttribute('aria-label', w.languages);
  for (const button of document.querySelectorAll('#languages button')) {
    button.setAttribute('aria-pressed', String(button.dataset.lang === state.lang));
  }
}

function buildTable() {
  const { operators, rows } = state.table;
  const head = $('table').tHead.rows[0];
  const body = $('table').tBodies[0];
  for (const top of operators) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = top;
    head.appendChild(th);
  }
  [...operators].forEach((incoming, r) => {
    const tr = body.insertRow();
    const th = document.createElement('th');
    th.scope = 'row';
    th.textContent = incoming;
    tr.appendChild(th);
    for (const entry of rows[r]) tr.insertCell().textContent = entry;
  });
}

// The stacks a step finds: the step before's after it.
function stacksBefore(index) {
  const { trace } = state.result;
  return index === 0 ? trace.initial : trace.steps[index - 1];
}

function showStep() {
  const w = words[state.lang];
  const { trace } = state.result;
  const count = trace.steps.length;
  for (const cell of document.querySelectorAll('#table td.lit')) {
    cell.classList.remove('lit');
    cell.removeAttribute('aria-label');
  }
  const line = $('shown-line');
  line.replaceChildren();
  const bytes = (trace.line_hex.match(/../g) ?? []).map((h) => parseInt(h, 16));
  if (count === 0) {
    setText('position', trace.refused ? w.refused : '');
    line.textContent = bytes.map(shownByte).join('');
    for (const id of ['operators', 'operands']) $(id).replaceChildren();
    for (const id of ['action', 'rule', 'now']) setText(id, '');
    setText('said', trace.refused ? w.refused : '');
    return;
  }
  const i = Math.min(Math.max(state.step, 0), count - 1);
  state.step = i;
  const step = trace.steps[i];
  const from = step.column - 1;
  const to = from + (step.read ? step.read.length : 1);  // a literal's digits, an operator
  line.append(bytes.slice(0, from).map(shownByte).join(''));
  if (from < bytes.length) {
    const mark = document.createElement('mark');
    mark.textContent = bytes.slice(from, to).map(shownByte).join('');
    line.append(mark);
  }
  line.append(bytes.slice(to).map(shownByte).join(''));
  for (const [id, items] of [['operators', [...step.operators]],
    ['operands', step.operands.map(String)]]) {
    $(id).replaceChildren(...items.map((item) => {
      const li = document.createElement('li');
      li.textContent = item;
      return li;
    }));
  }
  setText('position', w.position(i + 1, count));
  setText('action', state.result.words[i]);
  setText('rule', state.result.rules[i]);
  setText('now', `${w.now} ${state.result.now[i]}`);
  if (step.entry !== null && step.read !== null) {
    const { operators } = state.table;
    const before = stacksBefore(i).operators;
    const row = operators.indexOf(step.read);
    const column = operators.indexOf(before[before.length - 1]);
    if (row >= 0 && column >= 0) {
      const cell = $('table').tBodies[0].rows[row].cells[column + 1];
      cell.classList.add('lit');
      cell.setAttribute('aria-label', w.lit(step.read, before[before.length - 1], step.entry));
    }
  }
  setText('said', state.result.sentences[i]);
  const link = `?line=${encodeURIComponent(state.line)}&step=${i + 1}&lang=${state.lang}`;
  $('link').href = link;
}

function evaluateLine(text, step) {
  state.line = cutToLine(text);
  $('line').value = state.line;
  state.result = evaluateBytes(new TextEncoder().encode(state.line));
  state.step = step;
  setText('answer', state.result.answer);
  showStep();
}

function go(step) {
  if (!state.result) return;
  state.step = step;
  showStep();
}

function onStepperKey(event) {
  const count = state.result ? state.result.trace.steps.length : 0;
  const keys = {
    ArrowRight: () => go(state.step + 1), n: () => go(state.step + 1),
    ArrowLeft: () => go(state.step - 1), p: () => go(state.step - 1),
    Home: () => go(0), End: () => go(count - 1),
    Escape: () => $('line').focus(),
  };
  if (/^[0-9]$/.test(event.key)) {
    state.typedStep += event.key;
  } else if (event.key === 'Enter' && state.typedStep) {
    go(Number(state.typedStep) - 1);
    state.typedStep = '';
  } else if (event.key === 'Backspace') {
    state.typedStep = state.typedStep.slice(0, -1);
  } else if (keys[event.key]) {
    state.typedStep = '';
    keys[event.key]();
  } else {
    return;
  }
  event.preventDefault();
}

function setLanguage(lang) {
  state.lang = lang === 'zh' ? 'zh' : 'en';
  state.engine._orvane_language(state.lang === 'zh' ? 1 : 0);
  showWords();
  if (state.result) evaluateLine(state.line, state.step);
}

async function start() {
  state.engine = await createOrvane();
  state.table = JSON.parse(state.engine.UTF8ToString(state.engine._orvane_table()));
  buildTable();
  const asked = query();
  const lang = asked.lang ?? (navigator.language.toLowerCase().startsWith('zh') ? 'zh' : 'en');
  setLanguage(lang);
  const step = Number.parseInt(asked.step ?? '1', 10);
  evaluateLine(asked.line ?? $('line').value, Number.isFinite(step) ? step - 1 : 0);
  $('entry').addEventListener('submit', (event) => {
    event.preventDefault();
    evaluateLine($('line').value, 0);
    $('stepper').focus();
  });
  $('line').addEventListener('input', () => {
    const cut = cutToLine($('line').value);
    if (cut !== $('line').value) $('line').value = cut;
  });
  $('stepper').addEventListener('keydown', onStepperKey);
  $('first').addEventListener('click', () => go(0));
  $('back').addEventListener('click', () => go(state.step - 1));
  $('next').addEventListener('click', () => go(state.step + 1));
  $('last').addEventListener('click', () => go(Number.MAX_SAFE_INTEGER));
  for (const button of document.querySelectorAll('#languages button')) {
    button.addEventListener('click', () => setLanguage(button.dataset.lang));
  }
  document.body.dataset.ready = 'true';
}

start();
