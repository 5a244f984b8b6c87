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

  let waitedYet = false;

  page.awaitInput = (timeoutMs) => {
    if (page.log) page.log('wait', timeoutMs);
    // The first wait for a key is the title on the screen.
    if (!waitedYet && timeoutMs < 0) {
      waitedYet = true;
      performance.mark('zifferon-waits');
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
    const units = Math.floor(Math.min(stage.clientWidth * ratio / 4, stage.clientHeight * ratio / 3) / step) * step;
    return Math.max(1, units);
  }

  function fitPicture() {
    // The on-screen keys go below the picture or beside it, where it then
    // is larger.
    if (!keysPanel.hidden) {
      game.classList.remove('keys-beside');
      const below = pictureUnits();
      game.classList.add('keys-beside');
      if (pictureUnits() <= below) game.classList.remove('keys-beside');
    }
    const ratio = window.devicePixelRatio || 1;
    const step = layoutStep(ratio);
    const units = pictureUnits();
    const middle = (free) => Math.max(0, Math.floor(free / 2 / step) * step) / ratio + 'px';
    canvas.style.left = middle(stage.clientWidth * ratio - units * 4);
    canvas.style.top = middle(stage.clientHeight * ratio - units * 3);
    canvas.style.width = (units * 4 / ratio) + 'px';
    canvas.style.height = (units * 3 / ratio) + 'px';
    if (canvas.width === units * 4 && canvas.height === units * 3) return;
    canvas.width = units * 4;
    canvas.height = units * 3;
    if (Module.calledRun) Module._ZifferonShowPicture(canvas.width, canvas.height);
  }
  window.addEventListener('resize', fitPicture);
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
  let soundWanted = true;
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

  page.soundOn = () => soundWanted && audioStarted;
  page.audioState = () => (audio ? audio.state : 'none');

  page.playTone = (pitchHz, delaySeconds, durationSeconds) => {
    if (page.log) page.log('tone', { pitchHz, delaySeconds, durationSeconds });
    if (!page.soundOn()) return;
    if (audio.state !== 'running') audio.resume();
    const start = audio.currentTime + delaySeconds;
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
  };

  soundButton.addEventListener('click', () => {
    soundWanted = !soundWanted;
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

  // Draws a label in the console font: PSF 1 or 2, 8 pixels wide.
  function glyphsOf(bytes) {
    if (!bytes) return null;
    const data = new Uint8Array(bytes);
    if (data.length > 4 && data[0] === 0x36 && data[1] === 0x04) {
      return { at: 4, height: data[3], stride: data[3], count: data[2] & 1 ? 512 : 256, data };
    }
    const view = new DataView(bytes);
    if (data.length > 32 && view.getUint32(0, true) === 0x864ab572 && view.getUint32(28, true) === 8) {
      return { at: view.getUint32(8, true), height: view.getUint32(24, true), stride: view.getUint32(20, true),
               count: view.getUint32(16, true), data };
    }
    return null;
  }

  function labelCanvas(glyphs, text) {
    const label = document.createElement('canvas');
    label.width = 8 * text.length;
    label.height = glyphs.height;
    const picture = new ImageData(label.width, label.height);
    for (let i = 0; i < text.length; ++i) {
      const code = text.charCodeAt(i) < glyphs.count ? text.charCodeAt(i) : 63;
      const from = glyphs.at + code * glyphs.stride;
      for (let line = 0; line < glyphs.height; ++line) {
        const bits = glyphs.data[from + line] ?? 0;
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
    if (span) button.style.gridColumn = `span ${span}`;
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

  fontFile.then((bytes) => {
    const glyphs = glyphsOf(bytes);
    if (!glyphs) return;
    for (const button of keysPanel.children) button.replaceChildren(labelCanvas(glyphs, button.dataset.label));
  });

  // What the system keyboard typed since the field was last emptied; a
  // keyboard that composes a word changes it as it goes, and a change of a
  // character already passed on is passed on as Backspaces.
  let passedText = '';

  function passTyping(composing) {
    const text = typing.value;
    let same = 0;
    while (same < text.length && same < passedText.length && text[same] === passedText[same]) ++same;
    for (let i = same; i < passedText.length; ++i) typeKey('Backspace', 'Backspace', 0);
    for (const character of text.slice(same)) {
      const upper = character.toUpperCase();
      const code = /^[A-Z]$/.test(upper) ? `Key${upper}` : /^[0-9]$/.test(character) ? `Digit${character}`
          : character === ' ' ? 'Space' : '';
      typeKey(code, character, 0);
    }
    passedText = text;
    if (!composing) {
      typing.value = '';
      passedText = '';
    }
  }
  typing.addEventListener('input', (event) => passTyping(event.isComposing));
  typing.addEventListener('compositionend', () => passTyping(false));

  function showScreenKeys() {
    if (!keysPanel.hidden) return;
    keysPanel.hidden = false;
    game.classList.add('touch');
    fitPicture();
  }
  const coarse = matchMedia('(pointer: coarse)');
  if (coarse.matches) showScreenKeys();
  coarse.addEventListener('change', () => coarse.matches && showScreenKeys());
  window.addEventListener('pointerdown', (event) => event.pointerType === 'touch' && showScreenKeys(),
                          { capture: true });
  // Touch neither zooms nor scrolls, and a long press opens no menu.
  window.addEventListener('contextmenu', (event) => event.preventDefault());

  // --- the pointer ----------------------------------------------------------
  // A mouse moves the game's pointer by its movement, as the PC's mouse
  // does, from wherever the game put it, and presses where that pointer
  // stands; a finger or a pen has no place but where it touches. Moves are
  // passed on while the game's pointer shows or a button is held; presses
  // and releases always.
  let gamePointerShows = false;
  let handComingIn = true;  // the mouse's next move brings it onto the picture

  function passPointer(event) {
    if (!Module.calledRun) return;
    const box = canvas.getBoundingClientRect();
    if (event.pointerType === 'mouse') {
      // The way in from elsewhere moves no pointer of the game's.
      const [dx, dy] = handComingIn ? [0, 0] : [event.movementX || 0, event.movementY || 0];
      handComingIn = false;
      Module._ZifferonPointerMoved(dx, dy, box.width, box.height, event.buttons);
    } else {
      Module._ZifferonPointer(event.clientX - box.left, event.clientY - box.top, box.width, box.height, event.buttons);
    }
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
  canvas.addEventListener('pointerleave', () => { handComingIn = true; });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  page.showSystemPointer = (shown) => {
    gamePointerShows = !shown;
    canvas.classList.toggle('game-pointer', gamePointerShows);
  };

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
