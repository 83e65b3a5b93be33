// Under Node the game's frames follow one another at once, as a headless run's do on the desktop:
// emscripten's main loop asks for the next frame with requestAnimationFrame where there is one.
globalThis.requestAnimationFrame = (frame) => setImmediate(() => frame(performance.now()));
