// The page's journal of the game (docs/journal.md): kept in the browser's
// storage of the page's own origin, a record at a time, so that a game left
// by a closed tab, a reload or a browser that ended the page in the
// background comes back as it stood. Each tab of the page keeps a journal
// of its own (a Web Lock per journal). A "New game" button starts afresh; a
// journal dropped onto the page, or picked with the "Replay…" button, is
// played back, and the game goes on from where it ends. Runs after page.js,
// whose ZifferonPage it adds to; the program calls in through
// ZifferonPage.journal.
(() => {
  const Slots = 4;
  const KeyPrefix = 'zifferon-journal-';
  const MaxBytes = 4 * 1024 * 1024;
  const page = ZifferonPage;

  let slot = 0;  // the journal this tab holds; 0: none
  let stored = '';  // its bytes, one character each
  let given = null;  // a journal the player gave, to play back
  let request = 0;  // 1: a new game; 2: play back what was given

  function storageKey() { return KeyPrefix + slot; }

  function keep() {
    if (!slot) return;
    try {
      localStorage.setItem(storageKey(), btoa(stored));
    } catch (error) {
      // Storage full or refused: the game goes on without a journal.
      slot = 0;
      note('The game can no longer be kept: the browser refuses its storage.');
    }
  }

  function load() {
    try {
      const text = localStorage.getItem(storageKey());
      return text ? atob(text) : '';
    } catch (error) {
      return '';
    }
  }

  // A lock held for the tab's lifetime, if no other tab holds it.
  function claim(name) {
    return new Promise((resolve) => {
      navigator.locks.request(name, { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;
      }).catch(() => resolve(false));
    });
  }

  const noteLine = document.createElement('span');
  noteLine.id = 'journal-note';
  noteLine.style.cssText = 'font-size: 12px; color: #c88;';
  noteLine.hidden = true;
  function note(text) {
    noteLine.textContent = text;
    noteLine.hidden = text === '';
    if (page.log) page.log('journal-note', text);
  }

  // The game that runs ends, and the program starts again as asked.
  function restartWith(asked) {
    request = asked;
    if (Module.calledRun) Module._ZifferonJournalRestart();
    if (page.wake) page.wake();
  }

  function takeFile(file) {
    if (!file) return;
    if (file.size > MaxBytes) {
      note(`Cannot replay ${file.name}: larger than a journal of the game can be.`);
      return;
    }
    file.arrayBuffer().then((buffer) => {
      let text = '';
      for (const byte of new Uint8Array(buffer)) text += String.fromCharCode(byte);
      given = { name: file.name, text };
      restartWith(2);
    });
  }

  page.journal = {
    async open() {
      if (slot) return slot;
      if (!('locks' in navigator)) {
        slot = 1;
      } else {
        for (let n = 1; n <= Slots && !slot; ++n) {
          if (await claim(KeyPrefix + n)) slot = n;
        }
      }
      if (slot) stored = load();
      return slot;
    },
    // What the program asked to be played: 1 a new game, 2 a given journal.
    takeRequest() {
      const asked = request;
      request = 0;
      return asked;
    },
    pendingRequest() { return request; },
    // The journal to read: the one given (2), else the one kept (1).
    source() { return given ? 2 : 1; },
    size() { return (given ? given.text : stored).length; },
    copyInto(at) {
      const text = given ? given.text : stored;
      for (let i = 0; i < text.length; ++i) HEAPU8[at + i] = text.charCodeAt(i);
    },
    givenName() { return given ? given.name : ''; },
    // The given journal becomes the tab's own (it goes on from its end), or
    // is dropped.
    adoptGiven(adopt) {
      if (adopt && given) {
        stored = given.text;
        keep();
      }
      given = null;
    },
    append(at, length) {
      if (!slot) return;
      let text = '';
      for (let i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[at + i]);
      stored += text;
      keep();
    },
    // Keeps only the first bytes (a record torn in its write goes).
    cutTo(length) {
      stored = stored.substring(0, length);
      keep();
    },
    // Beside it, under its name and .bad, never deleted by the game.
    setAside() {
      if (!slot) return '';
      let name = storageKey() + '.bad';
      for (let n = 1; localStorage.getItem(name) !== null && n < 100; ++n) name = `${storageKey()}.${n}.bad`;
      try {
        localStorage.setItem(name, btoa(stored));
      } catch (error) {
        name = '';
      }
      return name;
    },
    note(text) { note(text); },
  };

  const newGame = document.createElement('button');
  newGame.id = 'new-game';
  newGame.type = 'button';
  newGame.textContent = 'New game';
  newGame.addEventListener('click', () => {
    note('');
    restartWith(1);
    document.getElementById('screen').focus();
  });

  const picker = document.createElement('input');
  picker.type = 'file';
  picker.id = 'journal-file';
  picker.hidden = true;
  picker.tabIndex = -1;  // the Replay… button opens it
  picker.addEventListener('change', () => {
    takeFile(picker.files[0]);
    picker.value = '';
  });
  const replay = document.createElement('button');
  replay.id = 'replay';
  replay.type = 'button';
  replay.textContent = 'Replay…';
  replay.title = 'Play a journal of the game back';
  replay.addEventListener('click', () => picker.click());

  // A touch screen has room for the one button (a file is dropped there
  // seldom); the others show where there is a mouse.
  const style = document.createElement('style');
  style.textContent = '#game.touch #replay { display: none; }';
  document.head.append(style);
  const bar = document.getElementById('bar') || document.body;
  bar.prepend(noteLine, newGame, replay, picker);

  // A journal dropped anywhere on the page.
  window.addEventListener('dragover', (event) => {
    if (event.dataTransfer && [...event.dataTransfer.types].includes('Files')) event.preventDefault();
  });
  window.addEventListener('drop', (event) => {
    if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
    event.preventDefault();
    takeFile(event.dataTransfer.files[0]);
  });
})();
