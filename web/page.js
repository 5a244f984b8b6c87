// The page around the game: the canvas, the browser's keys and pointer, the
// on-screen keys of a touch screen, the speaker's tones through Web Audio,
// the buttons, and the suspended program's wake-up. The program calls in
// through ZifferonPage; the page calls the program's exports only while it
// waits, and none of them waits.
var ZifferonPage = (() => {
  const game = document.getElementById('game');
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const soundButton = document.getElementById('sound');
  const fullscreenButton = document.getElementById('fullscreen');
  const againNotice = document.getElementById('again');
  const keysPanel = document.getElementById('keys');
  const typing = document.getElementById('typing');
  const turnNotice = document.getElementById('turn');

  // The speaker at the sound host's level, each tone fading in and out over
  // a quarter of a millisecond so that it starts and stops without a click.
  const SpeakerLevel = 0.25;
  const EdgeRampSeconds = 0.00025;

  const page = {
    log: null,  // the test build's recorder
  };

  // --- the program's wait ---------------------------------------------------
  let inputPassed = false;
  let wake = null;

  function inputArrived() {
    inputPassed = true;
    if (wake) wake();
  }
  // For the page's other scripts (web/journal.js).
  page.wake = inputArrived;

  let waitedYet = false;

  page.awaitInput = (timeoutMs) => {
    if (page.log) page.log('wait', timeoutMs);
    drawLabels();
    // The first wait for a key is the title on the screen.
    if (!waitedYet && timeoutMs < 0) {
      waitedYet = true;
      performance.mark('zifferon-waits');
      if (window.ZifferonFiles) ZifferonFiles.loaded();
    }
    if (inputPassed) {
      inputPassed = false;
      return Promise.resolve();
    }
    return new Promise((resolve) => {
      let timer = 0;
      wake = () => {
        wake = null;
        inputPassed = false;
        clearTimeout(timer);
        resolve();
      };
      if (timeoutMs >= 0) timer = setTimeout(wake, timeoutMs);
    });
  };

  // --- the picture ----------------------------------------------------------
  // The VGA renderer's picture, scaled sharp in the program to the canvas's
  // own device pixels; the page puts the part that changed onto the canvas.
  // Drawn straight to the screen, past the page's compositing: a blink then
  // costs the browser half the work.
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });

  page.shownWidth = () => canvas.width;
  page.shownHeight = () => canvas.height;

  // The bytes of the part that changed, at x, y on the canvas.
  page.putPixels = (at, x, y, width, height) => {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, at, width * height * 4);
    const image = new ImageData(bytes, width, height);
    context.putImageData(image, x, y);
    putOnCursorCanvas(image, x, y);
    if (page.log) page.log('paint');
  };

  // While the program waits, the page blinks the cursor itself at the
  // blink's edges, between the two pictures of the cursor's part of the
  // canvas that the program gave it. They go onto a small canvas of their
  // own over that part, so that a blink hands the compositor a few pixels,
  // not the whole picture; it holds the big canvas's pixels around the
  // part, out to whole layout steps, so that it sits on device pixels.
  const cursorCanvas = document.createElement('canvas');
  cursorCanvas.id = 'cursor';
  cursorCanvas.setAttribute('aria-hidden', 'true');
  cursorCanvas.hidden = true;
  canvas.after(cursorCanvas);
  const cursorContext = cursorCanvas.getContext('2d', { alpha: false, desynchronized: true });
  let cursorPart = null;  // where the small canvas lies on the big one
  const ShownAfterMs = 100;
  let blink = null;

  // What the program puts on the big canvas goes onto the small one too
  // where they meet, so that the small one never shows an old picture.
  function putOnCursorCanvas(image, x, y) {
    if (!cursorPart || x >= cursorPart.x + cursorPart.width || y >= cursorPart.y + cursorPart.height ||
        x + image.width <= cursorPart.x || y + image.height <= cursorPart.y) {
      return;
    }
    cursorContext.putImageData(image, x - cursorPart.x, y - cursorPart.y);
  }

  function showBlink() {
    const nowMs = performance.now();
    const phase = Math.max(0, Math.floor((nowMs - blink.nextMs) / blink.halfPeriodMs) + 1);
    const blinked = (phase % 2 === 1) === blink.blinkedNext;
    if (blinked !== blink.blinked) {
      blink.blinked = blinked;
      const picture = blinked ? blink.blinkedPicture : blink.painted;
      cursorContext.putImageData(picture, blink.x - cursorPart.x, blink.y - cursorPart.y);
      // Until the small canvas is surely shown (a frame or so after it was
      // put there), the big one blinks too.
      if (!blink.onTop) {
        context.putImageData(picture, blink.x, blink.y);
        blink.onBig = blinked;
      } else if (blink.onBig) {
        context.putImageData(blink.painted, blink.x, blink.y);
        blink.onBig = false;
      }
      if (page.log) page.log('paint');
    }
    blink.onTop = nowMs - blink.startMs > ShownAfterMs;
    const dueMs = blink.nextMs + phase * blink.halfPeriodMs - nowMs;
    blink.timer = setTimeout(showBlink, Math.max(0, Math.ceil(dueMs)));
  }

  page.blinkCursor = (paintedAt, blinkedAt, x, y, width, height, delayMs, halfPeriodMs, blinkedNext) => {
    page.stopBlinking();
    const picture = (at) => new ImageData(new Uint8ClampedArray(HEAPU8.subarray(at, at + width * height * 4)),
                                          width, height);
    const nowMs = performance.now();
    blink = {
      painted: picture(paintedAt), blinkedPicture: picture(blinkedAt), x, y, blinkedNext, halfPeriodMs,
      nextMs: nowMs + delayMs, startMs: nowMs, blinked: false, onBig: false, onTop: false, timer: 0,
    };
    followCursor((y + height / 2) / canvas.height);
    const ratio = window.devicePixelRatio || 1;
    const step = layoutStep(ratio);
    const left = Math.floor(x / step) * step;
    const top = Math.floor(y / step) * step;
    const right = Math.min(canvas.width, Math.ceil((x + width) / step) * step);
    const bottom = Math.min(canvas.height, Math.ceil((y + height) / step) * step);
    cursorPart = { x: left, y: top, width: right - left, height: bottom - top };
    cursorCanvas.width = cursorPart.width;
    cursorCanvas.height = cursorPart.height;
    cursorContext.putImageData(context.getImageData(left, top, cursorPart.width, cursorPart.height), 0, 0);
    cursorContext.putImageData(blink.painted, x - left, y - top);
    cursorCanvas.style.left = `${parseFloat(canvas.style.left) + left / ratio}px`;
    cursorCanvas.style.top = `${parseFloat(canvas.style.top) + top / ratio}px`;
    cursorCanvas.style.width = `${cursorPart.width / ratio}px`;
    cursorCanvas.style.height = `${cursorPart.height / ratio}px`;
    cursorCanvas.hidden = false;
    showBlink();
  };

  page.stopBlinking = () => {
    if (!blink) return;
    clearTimeout(blink.timer);
    if (blink.onBig) context.putImageData(blink.painted, blink.x, blink.y);
    if (blink.blinked) cursorContext.putImageData(blink.painted, blink.x - cursorPart.x, blink.y - cursorPart.y);
    cursorCanvas.hidden = true;
    blink = null;
  };

  // The console font, fetched while the program loads.
  const fontFile = fetch('default8x16.psf').then((response) => (response.ok ? response.arrayBuffer() : null))
      .catch(() => null);

  page.fetchFont = async () => {
    const bytes = await fontFile;
    if (!bytes) return 0;
    const at = Module._ZifferonFontBuffer(bytes.byteLength);
    if (at) HEAPU8.set(new Uint8Array(bytes), at);  // none for a file far too large
    return bytes.byteLength;
  };

  page.showProblem = (text) => {
    againNotice.textContent = text;
    againNotice.hidden = false;
    // From a kept copy, a font that does not read is a damaged copy.
    if (window.ZifferonFiles) ZifferonFiles.failed(text);
  };

  // As large as the stage lets it, exactly 4:3, in whole device pixels, the
  // canvas holding one pixel for each of them, so that the browser shows it
  // pixel for pixel. Layout counts in 64ths of a CSS pixel: a length or a
  // place that is no whole number of them is shown stretched by a device
  // pixel. So the picture's units (4 by 3 device pixels) and its place are
  // kept to a step of device pixels that is (a step of 8 at most; at ratios
  // that need more, the picture may be off by a pixel).
  function layoutStep(ratio) {
    for (let step = 1; step <= 8; ++step) {
      const sixtyfourths = step / ratio * 64;
      if (Math.abs(sixtyfourths - Math.round(sixtyfourths)) < 1e-6) return step;
    }
    return 1;
  }

  function pictureUnits() {
    const ratio = window.devicePixelRatio || 1;
    const step = layoutStep(ratio);
    let units = Math.floor(Math.min(stage.clientWidth * ratio / 4, stage.clientHeight * ratio / 3) / step) * step;
    if (systemKeyboardUp()) {
      // As wide as the stage, up to a third of the rows in its height: the
      // part around the cursor shows, large enough to read.
      const byWidth = Math.floor(stage.clientWidth * ratio / 4 / step) * step;
      const rowsShown = Math.floor(stage.clientHeight * ratio * 25 / 8 / 3 / step) * step;
      units = Math.max(units, Math.min(byWidth, rowsShown));
    }
    return Math.max(1, units);
  }

  // --- the system keyboard up -----------------------------------------------
  // While the system's keyboard is up (its field has the focus), the page
  // has what is left of the screen above it: the keys the field needs
  // besides it (Esc, Backspace, Enter, and the key that puts it away), and
  // the picture around the cursor. A browser that leaves its layout as it
  // was under the keyboard tells the part still seen (visualViewport); the
  // page then keeps to that part.
  const systemKeyboardUp = () => game.classList.contains('system-keyboard');
  let cursorFraction = 0.5;  // the cursor's height on the picture, 0 to 1

  function aroundCursor(pictureHeight, ratio, step) {
    const shownHeight = stage.clientHeight * ratio;
    const top = Math.min(0, Math.max(shownHeight - pictureHeight, shownHeight / 2 - cursorFraction * pictureHeight));
    return (pictureHeight <= shownHeight ? Math.floor((shownHeight - pictureHeight) / 2 / step) * step
                                         : Math.round(top / step) * step) / ratio + 'px';
  }

  function followCursor(fraction) {
    if (!(fraction >= 0 && fraction <= 1)) return;
    const moved = fraction !== cursorFraction;
    cursorFraction = fraction;
    if (moved && systemKeyboardUp()) fitPicture();
  }

  function followSystemKeyboard() {
    const up = document.activeElement === typing;
    if (up !== systemKeyboardUp()) game.classList.toggle('system-keyboard', up);
    if (up) game.classList.remove('keys-beside');
    const view = window.visualViewport;
    if (view) {
      game.style.top = `${view.offsetTop}px`;
      game.style.height = `${view.height}px`;
    }
    fitPicture();
  }

  // A text cell's share of the picture's width (9 of 738 pixels), and the
  // least width of a cell, in CSS pixels, that is still read with ease.
  const CellShareOfWidth = 9 / 738;
  const ReadableCellPx = 6;

  function fitPicture() {
    // The on-screen keys go below the picture or beside it, where it then
    // is larger.
    if (!keysPanel.hidden && !systemKeyboardUp()) {
      game.classList.remove('keys-beside');
      const below = pictureUnits();
      game.classList.add('keys-beside');
      if (pictureUnits() <= below) game.classList.remove('keys-beside');
    }
    // Held upright, a phone shows the picture too small to read: turned,
    // it is larger.
    turnNotice.hidden = true;
    if (!keysPanel.hidden && window.innerHeight > window.innerWidth) {
      const cellPx = pictureUnits() * 4 / (window.devicePixelRatio || 1) * CellShareOfWidth;
      turnNotice.hidden = cellPx >= ReadableCellPx;
    }
    const ratio = window.devicePixelRatio || 1;
    const step = layoutStep(ratio);
    const units = pictureUnits();
    const middle = (free) => Math.max(0, Math.floor(free / 2 / step) * step) / ratio + 'px';
    canvas.style.left = middle(stage.clientWidth * ratio - units * 4);
    canvas.style.top = systemKeyboardUp() ? aroundCursor(units * 3, ratio, step) : middle(stage.clientHeight * ratio - units * 3);
    canvas.style.width = (units * 4 / ratio) + 'px';
    canvas.style.height = (units * 3 / ratio) + 'px';
    if (canvas.width === units * 4 && canvas.height === units * 3) return;
    canvas.width = units * 4;
    canvas.height = units * 3;
    if (Module.calledRun) Module._ZifferonShowPicture(canvas.width, canvas.height);
  }
  window.addEventListener('resize', fitPicture);
  typing.addEventListener('focus', followSystemKeyboard);
  typing.addEventListener('blur', followSystemKeyboard);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', followSystemKeyboard);
    window.visualViewport.addEventListener('scroll', followSystemKeyboard);
  }
  // The stage changes size without the window too (the buttons' bar wraps).
  if (window.ResizeObserver) new ResizeObserver(fitPicture).observe(stage);
  // A change of zoom or of screen changes the device pixels alone.
  (function followPixelRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change', () => {
      fitPicture();
      followPixelRatio();
    }, { once: true });
  })();
  fitPicture();

  // What goes full screen holds the picture, the buttons and the keys.
  fullscreenButton.addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (game.requestFullscreen) {
      game.requestFullscreen().catch(() => {});
    }
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', () => {
    fullscreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
  });

  // --- sound ----------------------------------------------------------------
  // The audio runs only while a tone is due: suspended, it costs nothing.
  // Suspended by the page, the sound is still on; the next tone resumes it.
  const SuspendAfterMs = 250;
  // The player's choice of sound is the page's, kept in its own storage
  // from visit to visit (none where the browser keeps nothing).
  const SoundStorageKey = 'zifferon.sound';
  const storedSound = (() => {
    try {
      return localStorage.getItem(SoundStorageKey);
    } catch {
      return null;
    }
  })();
  let soundWanted = storedSound !== 'off';
  let audio = null;
  let audioStarted = false;  // the browser let it run once
  let lastToneEnd = 0;       // on the audio's clock
  let suspendTimer = 0;
  const playing = new Set();

  function soundSwitched() {
    // One name; its pressed state says whether it sounds.
    soundButton.setAttribute('aria-pressed', soundWanted ? 'true' : 'false');
    if (Module.calledRun) Module._ZifferonSoundSwitched();
  }

  function audioChanged() {
    if (audio.state === 'running' && !audioStarted) {
      audioStarted = true;
      soundSwitched();
      suspendWhenQuiet();
    }
  }

  function suspendWhenQuiet() {
    clearTimeout(suspendTimer);
    if (!audio || audio.state !== 'running') return;
    const dueMs = Math.max(0, (lastToneEnd - audio.currentTime) * 1000);
    suspendTimer = setTimeout(() => {
      if (playing.size === 0 && audio.currentTime >= lastToneEnd) {
        audio.suspend();
      } else {
        suspendWhenQuiet();
      }
    }, dueMs + SuspendAfterMs);
  }

  // Browsers let a page sound only after a key or a click: the first one
  // starts the audio, which then rests until a tone is due.
  function startSound() {
    if (!soundWanted || audioStarted) return;
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = new Context();
      audio.addEventListener('statechange', audioChanged);
    }
    if (audio.state === 'suspended') audio.resume();
  }

  if (!soundWanted) soundSwitched();
  page.soundOn = () => soundWanted && audioStarted;
  page.audioState = () => (audio ? audio.state : 'none');

  // The audio's clock against the page's (and the program's), kept while
  // tones follow one another, so that they keep the spacing the program
  // gave them however far apart the program's calls come; taken again when
  // no tone is due, or when the two clocks have drifted apart. (The audio's
  // clock stands still within a task of the page's.)
  const AudioClockDriftSeconds = 0.05;
  let audioClockAhead = 0;

  function audioTimeOf(pageSeconds) {
    const now = audio.currentTime;
    if (lastToneEnd <= now || Math.abs(pageSeconds + audioClockAhead - now) > AudioClockDriftSeconds) {
      audioClockAhead = now - pageSeconds;
    }
    return pageSeconds + audioClockAhead;
  }

  page.playTone = (pitchHz, delaySeconds, durationSeconds) => {
    // The program read its clock just before it called.
    const pageSeconds = performance.now() / 1000;
    let start = null;
    if (page.soundOn()) {
      if (audio.state !== 'running') audio.resume();
      start = Math.max(audio.currentTime, audioTimeOf(pageSeconds) + delaySeconds);
      scheduleTone(pitchHz, start, durationSeconds);
    }
    if (page.log) page.log('tone', { pitchHz, delaySeconds, durationSeconds, startSeconds: start, pageSeconds });
  };

  // A tone from start for its duration, on the audio's clock.
  function scheduleTone(pitchHz, start, durationSeconds) {
    const end = start + durationSeconds;
    const ramp = Math.min(EdgeRampSeconds, durationSeconds / 2);
    const oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = pitchHz;
    const gain = audio.createGain();
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(SpeakerLevel, start + ramp);
    gain.gain.setValueAtTime(SpeakerLevel, end - ramp);
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain).connect(audio.destination);
    oscillator.addEventListener('ended', () => {
      playing.delete(oscillator);
      gain.disconnect();
      suspendWhenQuiet();
    });
    playing.add(oscillator);
    oscillator.start(start);
    oscillator.stop(end);
    lastToneEnd = Math.max(lastToneEnd, end);
    suspendWhenQuiet();
  }

  soundButton.addEventListener('click', () => {
    soundWanted = !soundWanted;
    try {
      localStorage.setItem(SoundStorageKey, soundWanted ? 'on' : 'off');
    } catch {
      // kept for this visit only
    }
    if (soundWanted) {
      startSound();
    } else {
      for (const oscillator of playing) oscillator.stop();
      playing.clear();
      clearTimeout(suspendTimer);
      if (audio && audio.state === 'running') audio.suspend();
    }
    soundSwitched();
    canvas.focus();
  });

  // --- keys -----------------------------------------------------------------
  const encoder = new TextEncoder();

  function writeKeyText(which, text) {
    const at = Module._ZifferonKeyText(which);
    const room = HEAPU8.subarray(at, at + 31);
    const { written } = encoder.encodeInto(text, room);
    HEAPU8[at + written] = 0;
  }

  function modifiersOf(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
        (event.metaKey ? 8 : 0) | (event.getModifierState && event.getModifierState('AltGraph') ? 16 : 0);
  }

  // A key for the game, by its place and what it types; true when the game
  // took it.
  function typeKey(code, key, modifiers) {
    startSound();
    if (!Module.calledRun) return false;
    writeKeyText(0, code);
    writeKeyText(1, key);
    if (!Module._ZifferonKeyDown(modifiers)) return false;
    inputArrived();
    return true;
  }

  // The page's own controls: the buttons of the bar.
  const controls = [soundButton, fullscreenButton];

  window.addEventListener('keydown', (event) => {
    const target = event.target;
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    // In the system keyboard's field characters come as text (below).
    if (target === typing && (event.isComposing || event.key.length === 1 || event.key === 'Unidentified' ||
                              event.key === 'Process')) {
      return;
    }
    if (event.key === 'Tab' && plain) {
      // Tab on the picture is the game's; Shift+Tab leaves the picture for
      // the page's controls, where Tab and Shift+Tab move as usual.
      if (target === canvas && event.shiftKey) {
        event.preventDefault();
        controls[controls.length - 1].focus();
      }
      if (target !== canvas || event.shiftKey) return;
    }
    // A focused button keeps Space and Enter; every other key is the game's.
    if (target instanceof HTMLButtonElement && plain && (event.key === ' ' || event.key === 'Enter')) return;
    if (typeKey(event.code, event.key, modifiersOf(event))) event.preventDefault();
  });

  // --- the on-screen keys ---------------------------------------------------
  // On a touch screen a row of the keys the game reads, each typing what the
  // PC's key types, and a key that brings up the system's keyboard, whose
  // characters pass on one by one, for names.
  const ScreenKeys = [
    ['Digit1', '1', '1'], ['Digit2', '2', '2'], ['Digit3', '3', '3'], ['Digit4', '4', '4'],
    ['Digit5', '5', '5'], ['Digit6', '6', '6'], ['Digit7', '7', '7'], ['Digit8', '8', '8'],
    ['Digit9', '9', '9'], ['Digit0', '0', '0'],
    ['KeyY', 'y', 'y'], ['KeyN', 'n', 'n'], ['Escape', 'Escape', 'Esc', 'Escape'],
    ['ArrowUp', 'ArrowUp', '\x18', 'Up'], ['ArrowDown', 'ArrowDown', '\x19', 'Down'],
    ['ArrowLeft', 'ArrowLeft', '\x1b', 'Left'], ['ArrowRight', 'ArrowRight', '\x1a', 'Right'],
    ['Home', 'Home', 'Home'], ['End', 'End', 'End'], ['Insert', 'Insert', 'Ins', 'Insert'],
    ['Delete', 'Delete', 'Del', 'Delete'], [null, null, 'abc', 'Keyboard for names'], ['Space', ' ', 'Space', 'Space', 3],
    ['Backspace', 'Backspace', 'BkSp', 'Backspace', 2],
    ['Enter', 'Enter', '\x11\xd9', 'Enter', 3],
  ];

  // The labels in the VGA's black on its grey, as the game's fields show
  // them.
  const KeyForeground = [0, 0, 0, 255];

  // The glyphs of the font the program read, 16 lines of a byte for each
  // of the 256 codes; none while the program has no font (it said why).
  function programGlyphs() {
    if (!Module.calledRun) return null;
    const at = Module._ZifferonFontGlyphs();
    return at ? HEAPU8.slice(at, at + 256 * 16) : null;
  }

  // A label in those glyphs, 8 pixels wide a character.
  function labelCanvas(glyphs, text) {
    const label = document.createElement('canvas');
    label.width = 8 * text.length;
    label.height = 16;
    const picture = new ImageData(label.width, label.height);
    for (let i = 0; i < text.length; ++i) {
      const code = text.charCodeAt(i) < 256 ? text.charCodeAt(i) : 63;
      for (let line = 0; line < 16; ++line) {
        const bits = glyphs[code * 16 + line];
        for (let x = 0; x < 8; ++x) {
          if (!(bits >> (7 - x) & 1)) continue;
          const p = (line * label.width + i * 8 + x) * 4;
          picture.data.set(KeyForeground, p);
        }
      }
    }
    label.getContext('2d').putImageData(picture, 0, 0);
    // Two of the font's pixels to one of the page's for one character,
    // one for words.
    const scale = text.length <= 2 ? 2 : 1;
    label.style.width = `${label.width * scale}px`;
    label.style.height = `${label.height * scale}px`;
    return label;
  }

  function toggleSystemKeyboard() {
    if (document.activeElement === typing) {
      typing.blur();
      canvas.focus();
    } else {
      typing.value = '';
      typing.focus();
    }
  }

  // (The build's script minifier mangles a destructuring for-of.)
  ScreenKeys.forEach(([code, key, label, name, span]) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.tabIndex = -1;  // keyboards have their own keys
    button.textContent = label.replace('\x18', '\u2191').replace('\x19', '\u2193').replace('\x1b', '\u2190')
        .replace('\x1a', '\u2192').replace('\x11\xd9', '\u21b5');
    button.dataset.label = label;
    button.setAttribute('aria-label', name ?? label);
    if (code) button.dataset.code = code;
    if (span) button.style.setProperty('--span', span);
    // Neither the focus nor a long press's selection moves to the key.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      if (code) {
        typeKey(code, key, 0);
      } else {
        toggleSystemKeyboard();
      }
    });
    keysPanel.append(button);
  });

  // The labels are drawn in the game's font once the keys show and the
  // program has read the font: a page that never shows them never draws
  // them.
  let labelsDrawn = false;

  function drawLabels() {
    if (labelsDrawn || keysPanel.hidden) return;
    const glyphs = programGlyphs();
    if (!glyphs) return;
    labelsDrawn = true;
    for (const button of keysPanel.children) button.replaceChildren(labelCanvas(glyphs, button.dataset.label));
  }

  // What the system keyboard typed since the field was last emptied, a
  // character at a time, each with whether the game took it; a keyboard
  // that composes a word changes it as it goes, and a change of characters
  // already passed on takes back, by Backspaces, those the game took.
  let passed = [];

  function passTyping(composing) {
    const text = [...typing.value];
    let same = 0;
    while (same < text.length && same < passed.length && text[same] === passed[same].character) ++same;
    for (const gone of passed.splice(same)) {
      if (gone.taken) typeKey('Backspace', 'Backspace', 0);
    }
    for (const character of text.slice(same)) {
      const upper = character.toUpperCase();
      const code = /^[A-Z]$/.test(upper) ? `Key${upper}` : /^[0-9]$/.test(character) ? `Digit${character}`
          : character === ' ' ? 'Space' : '';
      passed.push({ character, taken: typeKey(code, character, 0) });
    }
    if (!composing) {
      typing.value = '';
      passed = [];
    }
  }
  typing.addEventListener('input', (event) => passTyping(event.isComposing));
  typing.addEventListener('compositionend', () => passTyping(false));

  function showScreenKeys() {
    if (!keysPanel.hidden) return;
    keysPanel.hidden = false;
    game.classList.add('touch');
    fitPicture();
    drawLabels();
  }
  const coarse = matchMedia('(pointer: coarse)');
  if (coarse.matches) showScreenKeys();
  coarse.addEventListener('change', () => coarse.matches && showScreenKeys());
  window.addEventListener('pointerdown', (event) => event.pointerType === 'touch' && showScreenKeys(),
                          { capture: true });
  // Touch neither zooms nor scrolls, and a long press opens no menu.
  window.addEventListener('contextmenu', (event) => event.preventDefault());

  // --- the pointer ----------------------------------------------------------
  // The game's pointer is where the hand is, as in a terminal: a page cannot
  // move the system's pointer to where the game puts its own, so that one
  // shows there until the hand moves, and a press is where the hand is. (The
  // page does not take the pointer for itself, Pointer Lock, which would
  // give the mouse's movement as the PC's mouse does: Esc would leave the
  // lock instead of reaching the game.) Moves are passed on while the game's
  // pointer shows or a button is held; presses and releases always.
  let gamePointerShows = false;
  // A finger's tap beside a small answer, within half a finger's width of
  // it, takes the nearest of it; the game's own rules say what a tap
  // between two answers is (none, for the slash of "y/n").
  const FingerReachPx = 22;

  function passPointer(event) {
    if (!Module.calledRun) return;
    const box = canvas.getBoundingClientRect();
    const reachPx = event.pointerType === 'touch' ? FingerReachPx : 0;
    Module._ZifferonPointer(event.clientX - box.left, event.clientY - box.top, box.width, box.height, event.buttons,
                            reachPx);
    inputArrived();
  }

  canvas.addEventListener('pointerdown', (event) => {
    startSound();
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    passPointer(event);
    event.preventDefault();
  });
  canvas.addEventListener('pointermove', (event) => {
    if (gamePointerShows || event.buttons !== 0) passPointer(event);
  });
  canvas.addEventListener('pointerup', passPointer);
  canvas.addEventListener('pointercancel', passPointer);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  page.showSystemPointer = (shown) => {
    gamePointerShows = !shown;
    canvas.classList.toggle('game-pointer', gamePointerShows);
  };
  page.showHandOutside = (outside) => canvas.classList.toggle('hand-outside', outside);

  // --- the end --------------------------------------------------------------
  page.offerRestart = (offered) => {
    againNotice.textContent = 'Press a key or click to play again.';
    againNotice.hidden = !offered;
    if (page.log) page.log('restart', offered);
  };

  // --- without the network -------------------------------------------------
  // After one visit the page's files are kept, and the page loads offline.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('service_worker.js').catch(() => {});
  }

  canvas.focus();
  return page;
})();
