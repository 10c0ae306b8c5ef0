// The engine's side of the page (linked with --pre-js, so it sees emscripten's FS, IDBFS and
// OpenAL objects): the data folder on IndexedDB, audio that starts with the first touch, the
// phone's back gesture as the back key, and the query tests ask through.

// The data folder (engine::browser::kDataDir) is loaded from IndexedDB before main runs.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/data';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('spinforge-data');
  FS.syncfs(true, function (error) {
    if (error) err('Browser : the saved data could not be read (' + error + '); starting afresh');
    removeRunDependency('spinforge-data');
  });
});

// Writes the data folder back after a commit; a write asked for during one follows it.
var spinforgePersist = { running: false, again: false, done: 0 };
Module.spinforgePersistData = function () {
  if (spinforgePersist.running) {
    spinforgePersist.again = true;
    return;
  }
  spinforgePersist.running = true;
  FS.syncfs(false, function (error) {
    spinforgePersist.running = false;
    if (error) err('Browser : the saved data could not be written (' + error + ')');
    if (spinforgePersist.again) {
      spinforgePersist.again = false;
      Module.spinforgePersistData();
    } else {
      spinforgePersist.done++;
    }
  });
};
// True while no write is pending (tests wait for it before a reload).
Module.spinforgeDataWritten = function () {
  return !spinforgePersist.running && !spinforgePersist.again;
};

// Browsers keep audio silent until the player touches the page: every gesture resumes the
// contexts OpenAL made, until they run.
function spinforgeResumeAudio() {
  if (typeof AL === 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    var context = AL.contexts[id];
    if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
  }
}
['pointerdown', 'pointerup', 'touchend', 'keydown', 'click'].forEach(function (name) {
  window.addEventListener(name, spinforgeResumeAudio, true);
});

// The phone's back gesture goes back in the page's history: one entry of our own is kept on
// top, and going back from it presses the back key (Escape on a keyboard does the same).
// Browsers honour an entry only once the page has had a gesture, hence the first pointer press.
function spinforgeArmBack() {
  if (!history.state || !history.state.spinforge) history.pushState({ spinforge: true }, '');
}
window.addEventListener('pointerdown', spinforgeArmBack, { once: true, capture: true });
window.addEventListener('popstate', function () {
  if (Module.calledRun) Module._spinforge_back();
  spinforgeArmBack();
});

// Answers what the program was asked ("state": the game's state as JSON; "point PATH": where a
// UI element is, in page pixels); empty when the program is not running yet.
Module.spinforgeQuery = function (question) {
  if (!Module.calledRun) return '';
  return ccall('spinforge_query', 'string', ['string'], [question]);
};
