// The page around the game: the canvas, the browser's keys and pointer, the
// speaker's tones through Web Audio, the two buttons, and the suspended
// program's wake-up. The program calls in through ZifferonPage; the page
// calls the program's exports only while it waits, and none of them waits.
var ZifferonPage = (() => {
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const soundButton = document.getElementById('sound');
  const fullscreenButton = document.getElementById('fullscreen');
  const againNotice = document.getElementById('again');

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
  // The VGA renderer's picture, drawn in the program; the page puts the part
  // that changed onto the canvas.
  const context = canvas.getContext('2d', { alpha: false });

  page.setPictureSize = (width, height) => {
    canvas.width = width;
    canvas.height = height;
  };

  // The bytes of the part that changed, at x, y on the picture.
  page.putPixels = (at, x, y, width, height) => {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, at, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), x, y);
    if (page.log) page.log('paint');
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

  // As large as the stage lets it, exactly 4:3, in whole device pixels.
  function fitPicture() {
    const ratio = window.devicePixelRatio || 1;
    const units = Math.max(1, Math.floor(Math.min(stage.clientWidth * ratio / 4, stage.clientHeight * ratio / 3)));
    canvas.style.width = (units * 4 / ratio) + 'px';
    canvas.style.height = (units * 3 / ratio) + 'px';
  }
  window.addEventListener('resize', fitPicture);
  fitPicture();

  fullscreenButton.addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen();
    }
    canvas.focus();
  });

  // --- sound ----------------------------------------------------------------
  let soundWanted = true;
  let audio = null;
  const playing = new Set();

  function soundSwitched() {
    soundButton.textContent = soundWanted ? 'Sound on' : 'Sound off';
    soundButton.setAttribute('aria-pressed', soundWanted ? 'true' : 'false');
    if (Module.calledRun) Module._ZifferonSoundSwitched();
  }

  // Browsers let a page sound only after a key or a click.
  function startSound() {
    if (!soundWanted) return;
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = new Context();
      audio.addEventListener('statechange', soundSwitched);
    }
    if (audio.state === 'suspended') audio.resume();
  }

  page.soundOn = () => soundWanted && audio !== null && audio.state === 'running';

  page.playTone = (pitchHz, delaySeconds, durationSeconds) => {
    if (page.log) page.log('tone', { pitchHz, delaySeconds, durationSeconds });
    if (!page.soundOn()) return;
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
    });
    playing.add(oscillator);
    oscillator.start(start);
    oscillator.stop(end);
  };

  soundButton.addEventListener('click', () => {
    soundWanted = !soundWanted;
    if (soundWanted) {
      startSound();
    } else {
      for (const oscillator of playing) oscillator.stop();
      playing.clear();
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

  window.addEventListener('keydown', (event) => {
    // A focused button keeps Space and Enter.
    if (event.target instanceof HTMLButtonElement) return;
    startSound();
    if (!Module.calledRun) return;
    writeKeyText(0, event.code);
    writeKeyText(1, event.key);
    if (Module._ZifferonKeyDown(modifiersOf(event))) {
      event.preventDefault();
      inputArrived();
    }
  });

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

  canvas.focus();
  return page;
})();
