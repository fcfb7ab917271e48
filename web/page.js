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
    modes: 'Mode', stepsMode: 'Steps', quizMode: 'Quiz', wholeTable: 'The whole table',
    rewrite: 'The line rewritten', exercise: (k, n) => `Exercise ${k} of ${n}`,
    previousExercise: 'Previous exercise', nextExercise: 'Next exercise',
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
    modes: '方式', stepsMode: '逐步查看', quizMode: '测验', wholeTable: '整个表',
    rewrite: '改写的表达式', exercise: (k, n) => `第 ${k} 题，共 ${n} 题`,
    previousExercise: '上一题', nextExercise: '下一题',
  },
};

const $ = (id) => document.getElementById(id);
const state = {
  lang: 'en', result: null, step: 0, typedStep: '', table: null, engine: null, mode: 'steps',
  answers: [], exercises: [], exercise: 0,
};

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
  setText('mode-steps', w.stepsMode); setText('mode-quiz', w.quizMode);
  setText('whole-table-title', w.wholeTable); setText('rewrite-title', w.rewrite);
  setText('previous-exercise', w.previousExercise); setText('next-exercise', w.nextExercise);
  $('modes').setAttribute('aria-label', w.modes);
  for (const button of document.querySelectorAll('#modes button')) {
    button.setAttribute('aria-pressed', String(button.dataset.mode === state.mode));
  }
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
  const question = state.mode === 'quiz' ? state.result.quiz[i] : null;
  const asking = question !== null && !state.answers[i];
  $('asking').hidden = !asking;
  setText('question', asking ? question.question : '');
  setText('verdict', question && state.answers[i] ? question.verdicts[state.answers[i]] : '');
  const from = step.column - 1;
  const to = from + (step.read ? step.read.length : 1);  // a literal's digits, an operator
  line.append(bytes.slice(0, from).map(shownByte).join(''));
  if (from < bytes.length) {
    const mark = document.createElement('mark');
    mark.textContent = bytes.slice(from, to).map(shownByte).join('');
    line.append(mark);
  }
  line.append(bytes.slice(to).map(shownByte).join(''));
  const shown = asking ? stacksBefore(i) : step;  // asked: as the step finds them
  for (const [id, items] of [['operators', [...shown.operators]],
    ['operands', shown.operands.map(String)]]) {
    $(id).replaceChildren(...items.map((item) => {
      const li = document.createElement('li');
      li.textContent = item;
      return li;
    }));
  }
  setText('position', w.position(i + 1, count));
  setText('action', asking ? '' : state.result.words[i]);
  setText('rule', asking ? '' : state.result.rules[i]);
  setText('now', asking ? '' : `${w.now} ${state.result.now[i]}`);
  setText('score', state.mode === 'quiz' && i === count - 1 && !asking ? score() : '');
  if (!asking && step.entry !== null && step.read !== null) {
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
  setText('said', asking ? question.question : state.result.sentences[i]);
  const mode = state.mode === 'quiz' ? '&mode=quiz' : '';
  $('link').href = `?line=${encodeURIComponent(state.line)}&step=${i + 1}${mode}&lang=${state.lang}`;
}

// The quiz's score of the line, as the console says it.
function score() {
  const engine = state.engine;
  const count = state.result.trace.steps.length;
  const answers = new TextEncoder().encode(
    Array.from({ length: count }, (_, k) => state.answers[k] ?? '.').join(''));
  const at = engine._malloc(answers.length + 1);
  engine.HEAPU8.set(answers, at);
  const text = engine.UTF8ToString(engine._orvane_score(at, answers.length));
  engine._free(at);
  return text;
}

// Answers the step the quiz asks.
function answer(given) {
  const i = state.step;
  if (state.mode !== 'quiz' || !state.result.quiz[i] || state.answers[i]) return;
  state.answers[i] = given;
  showStep();
}

// The table for the eye and the line rewritten, below the steps.
function showTables() {
  const [header, ...rows] = state.result.table;
  const head = $('trace').tHead;
  head.replaceChildren();
  const top = head.insertRow();
  for (const word of header) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = word;
    top.appendChild(th);
  }
  const body = $('trace').tBodies[0];
  body.replaceChildren();
  for (const row of rows) {
    const tr = body.insertRow();
    for (const cell of row) tr.insertCell().textContent = cell;
  }
  $('rewritten').replaceChildren(...state.result.rewritten.map((line) => {
    const li = document.createElement('li');
    li.textContent = line;
    return li;
  }));
}

function evaluateLine(text, step, keepAnswers = false) {
  const line = cutToLine(text);
  if (!keepAnswers || line !== state.line) state.answers = [];
  state.line = line;
  $('line').value = state.line;
  state.result = evaluateBytes(new TextEncoder().encode(state.line));
  state.step = step;
  setText('answer', state.result.answer);
  showTables();
  showStep();
}

// Goes to `step`; the quiz goes on past a step it asks only once answered.
function go(step) {
  if (!state.result) return;
  if (state.mode === 'quiz') {
    for (let k = Math.max(state.step, 0); k < step; ++k) {
      if (state.result.quiz[k] && !state.answers[k]) { step = k; break; }
    }
  }
  state.step = step;
  showStep();
}

function setMode(mode) {
  state.mode = mode === 'quiz' ? 'quiz' : 'steps';
  state.answers = [];
  showWords();
  if (state.result) { state.step = state.mode === 'quiz' ? 0 : state.step; showStep(); }
}

// Seeded exercises, the console's for the same seed and level.
function showExercise(k) {
  state.exercise = Math.min(Math.max(k, 0), state.exercises.length - 1);
  $('exercises').hidden = false;
  setText('exercise', words[state.lang].exercise(state.exercise + 1, state.exercises.length));
  evaluateLine(state.exercises[state.exercise], 0);
}

function onStepperKey(event) {
  const count = state.result ? state.result.trace.steps.length : 0;
  const keys = {
    ArrowRight: () => go(state.step + 1), n: () => go(state.step + 1),
    ArrowLeft: () => go(state.step - 1), p: () => go(state.step - 1),
    Home: () => go(0), End: () => go(count - 1),
    Escape: () => $('line').focus(),
    '>': () => answer('>'), '<': () => answer('<'), '=': () => answer('='), '!': () => answer('!'),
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
  if (state.exercises.length > 0) {
    setText('exercise', words[state.lang].exercise(state.exercise + 1, state.exercises.length));
  }
  if (state.result) evaluateLine(state.line, state.step, true);
}

async function start() {
  state.engine = await createOrvane();
  state.table = JSON.parse(state.engine.UTF8ToString(state.engine._orvane_table()));
  buildTable();
  const asked = query();
  const lang = asked.lang ?? (navigator.language.toLowerCase().startsWith('zh') ? 'zh' : 'en');
  setLanguage(lang);
  state.mode = asked.mode === 'quiz' ? 'quiz' : 'steps';
  showWords();
  const step = Number.parseInt(asked.step ?? '1', 10);
  const seed = Number.parseInt(asked.seed ?? '', 10);
  if (Number.isFinite(seed) && seed >= 0 && seed < 2 ** 32 && asked.line === undefined) {
    const level = Number.parseInt(asked.level ?? '1', 10);
    const count = Number.parseInt(asked.count ?? '5', 10);
    state.exercises = JSON.parse(state.engine.UTF8ToString(state.engine._orvane_exercises(
      Number.isFinite(count) ? Math.min(Math.max(count, 1), 1000) : 5, seed,
      Number.isFinite(level) ? Math.min(Math.max(level, 1), 3) : 1)));
    showExercise(0);
  } else {
    evaluateLine(asked.line ?? $('line').value, Number.isFinite(step) ? step - 1 : 0);
  }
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
  for (const button of document.querySelectorAll('#modes button')) {
    button.addEventListener('click', () => setMode(button.dataset.mode));
  }
  for (const button of document.querySelectorAll('#asking button')) {
    button.addEventListener('click', () => { answer(button.dataset.answer); $('stepper').focus(); });
  }
  $('previous-exercise').addEventListener('click', () => showExercise(state.exercise - 1));
  $('next-exercise').addEventListener('click', () => showExercise(state.exercise + 1));
  document.body.dataset.ready = 'true';
}

start();
