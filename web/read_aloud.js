// The page read aloud: a live region that the game's words go to at every
// wait, for the browser's screen reader to say, and a key (F2) and a button
// that read the whole screen once. The picture is an image with a name of
// its own. Runs after page.js, whose ZifferonPage it adds to.
(() => {
  const canvas = document.getElementById('screen');
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', 'Game screen');

  // Out of sight, but in the accessibility tree.
  const region = document.createElement('div');
  region.id = 'spoken';
  region.setAttribute('aria-live', 'polite');
  region.setAttribute('aria-atomic', 'true');
  region.style.cssText = 'position: absolute; width: 1px; height: 1px; overflow: hidden; ' +
      'clip-path: inset(50%); white-space: nowrap;';
  document.body.appendChild(region);

  // Lines ended by line feeds, each its own line in the region.
  function say(text) {
    const lines = text.split('\n').filter((line) => line !== '');
    region.replaceChildren(...lines.map((line) => {
      const element = document.createElement('div');
      element.textContent = line;
      return element;
    }));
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

  // Before the game's keys: F2 is the page's.
  window.addEventListener('keydown', (event) => {
    if (event.key !== 'F2' || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    readScreen();
  }, { capture: true });
})();
