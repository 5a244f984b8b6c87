// The page for a screen reader: the picture an application that takes the
// keys itself, described by the keys' help; a log that the game's words go
// to at every wait (the last lines of them, to be read back), with the
// play-again notice; a key (F2) and a button that read the whole screen
// once; the system keyboard's field in the Tab order only while "abc"
// shows it. Runs after page.js, whose ZifferonPage it adds to.
(() => {
  const LoggedLines = 30;
  const canvas = document.getElementById('screen');
  // An application: screen readers leave its keys (arrows, digits,
  // letters) to the game instead of reading the page with them.
  canvas.setAttribute('role', 'application');
  canvas.setAttribute('aria-label', 'Zifferon');
  const help = document.createElement('p');
  help.id = 'keys-help';
  help.className = 'unseen';
  help.textContent = 'The game takes every key: arrows, digits, letters, Enter and Esc. ' +
      'What it says comes in the log "Zifferon says": F1 says what is asked and the keys, ' +
      'F2 reads the whole screen, F3 says the last again, F4 your guesses. ' +
      'Shift+Tab leaves the game for the buttons.';
  canvas.after(help);
  canvas.setAttribute('aria-describedby', help.id);

  // Out of sight, but in the accessibility tree: each wait's words, the
  // oldest going when there are more than LoggedLines.
  const region = document.createElement('div');
  region.id = 'spoken';
  region.className = 'unseen';
  region.setAttribute('role', 'log');
  region.setAttribute('aria-label', 'Zifferon says');
  region.setAttribute('aria-live', 'polite');
  document.body.appendChild(region);

  // Lines ended by line feeds, each its own line in the log.
  function say(text) {
    for (const line of text.split('\n')) {
      if (line.trim() === '') continue;
      const element = document.createElement('div');
      element.textContent = line;
      region.appendChild(element);
    }
    while (region.childElementCount > LoggedLines) region.firstElementChild.remove();
  }
  ZifferonPage.say = say;

  function readScreen() {
    if (!Module.calledRun) return;
    say(UTF8ToString(Module._ZifferonScreenText()));
  }

  const button = document.createElement('button');
  button.id = 'read';
  button.type = 'button';
  button.textContent = 'Read the screen';
  button.setAttribute('aria-keyshortcuts', 'F2');
  button.addEventListener('click', () => {
    readScreen();
    canvas.focus();
  });
  (document.getElementById('bar') || document.body).prepend(button);

  // Before the game's keys, the listener's: F1 what is asked and the keys,
  // F2 the whole screen, F3 the last again, F4 the player's guesses.
  const Listened = { F1: 0, F3: 1, F4: 2 };
  window.addEventListener('keydown', (event) => {
    if (!['F1', 'F2', 'F3', 'F4'].includes(event.key) || event.shiftKey || event.ctrlKey || event.altKey ||
        event.metaKey) {
      return;
    }
    event.preventDefault();
    event.stopImmediatePropagation();
    if (event.key === 'F2') {
      readScreen();
    } else if (Module.calledRun) {
      say(UTF8ToString(Module._ZifferonListen(Listened[event.key])));
    }
  }, { capture: true });

  // The play-again notice, said when it shows.
  const again = document.getElementById('again');
  if (again) {
    new MutationObserver(() => {
      if (!again.hidden) say(again.textContent);
    }).observe(again, { attributes: true, attributeFilter: ['hidden'] });
  }

  // The system keyboard's field is reached by "abc", not by Tab.
  const typing = document.getElementById('typing');
  if (typing) {
    typing.tabIndex = -1;
    typing.addEventListener('focus', () => { typing.tabIndex = 0; });
    typing.addEventListener('blur', () => { typing.tabIndex = -1; });
  }
})();
