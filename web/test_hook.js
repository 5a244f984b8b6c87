// The test build's window into the page: what the screen holds, what the
// page was asked to sound, when the program waited. Not in the page that
// players get.
window.zifferonTest = (() => {
  const Rows = 25;
  const Columns = 80;
  const hook = {
    tones: [],
    waits: 0,        // waits for input without a time limit
    paints: 0,
    restartOffered: false,
    firstWaitMs: null,
    toneLagMs: 0,
  };
  ZifferonPage.log = (what, detail) => {
    // A tone as the page was asked for it, and where it starts on the
    // audio's clock (startSeconds; null with the sound off).
    // With toneLagMs the page is held up that long after each tone, as a
    // loaded machine may hold it between two of the program's calls.
    if (what === 'tone') {
      hook.tones.push(Object.assign({}, detail));
      for (const untilMs = performance.now() + hook.toneLagMs; performance.now() < untilMs;) {
        // held up
      }
    }
    if (what === 'paint') ++hook.paints;
    if (what === 'restart') hook.restartOffered = detail;
    if (what === 'wait' && detail < 0) {
      ++hook.waits;
      if (hook.firstWaitMs === null) hook.firstWaitMs = performance.now();
    }
  };
  // The screen as the player sees it: rows of text (code page 437 bytes as
  // the characters of the same number), attributes, cursor and pointer.
  hook.snapshot = () => {
    if (!Module.calledRun) return null;
    const at = Module._ZifferonTestSnapshot();
    if (!at) return null;
    const words = HEAP32.subarray(at >> 2, (at >> 2) + Rows * Columns * 2 + 12);
    const rows = [];
    const attributes = [];
    for (let row = 0; row < Rows; ++row) {
      let text = '';
      const colours = [];
      for (let column = 0; column < Columns; ++column) {
        const i = (row * Columns + column) * 2;
        text += String.fromCharCode(words[i]);
        colours.push(words[i + 1]);
      }
      rows.push(text);
      attributes.push(colours);
    }
    const rest = Rows * Columns * 2;
    return {
      rows,
      attributes,
      cursor: { row: words[rest], column: words[rest + 1], visible: words[rest + 2] === 1 },
      pointer: { visible: words[rest + 3] === 1, x: words[rest + 4], y: words[rest + 5] },
      picture: {
        width: words[rest + 6], height: words[rest + 7], textLeft: words[rest + 8],
        textTop: words[rest + 9], textWidth: words[rest + 10], textHeight: words[rest + 11],
      },
    };
  };
  return hook;
})();
