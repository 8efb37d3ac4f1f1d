// Web backend, the part that runs in the page before the program (linked with
// --pre-js). The POSIX file code serves the page unchanged over Emscripten's file
// system; this part gives it what a POSIX system would:
//  - the per-user folder ($XDG_DATA_HOME) is /userdata, kept in the browser's
//    IndexedDB: read in before main, written back after every change that ends a
//    save (a rename: the last step of every atomic write) or removes a file, so
//    settings, progress, levels and replays outlive the page;
//  - /proc/self/exe names the program in its folder /game, which the packed
//    program folder (gloamrun.data) fills.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/userdata';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  ENV['XDG_DATA_HOME'] = folder;
  FS.symlink('/game/gloamrun', '/proc/self/exe');
  // SDL's OpenGL ES renderer opens its library with dlopen, which a page without
  // dynamic linking cannot do: SDL's software renderer draws into the canvas.
  ENV['SDL_RENDER_DRIVER'] = 'software';

  var saving = false, again = false;
  function persist() {
    if (saving) {
      again = true; // the next round takes this change along
      return;
    }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error)
        err('the per-user folder could not be stored in the browser: ' + error);
      if (Module['onUserFolderStored'])
        Module['onUserFolderStored'](!error);
      if (again) {
        again = false;
        persist();
      }
    });
  }
  function inFolder(path) {
    return typeof path === 'string' && PATH.normalize(path).indexOf(folder + '/') === 0;
  }
  var rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir;
  FS.rename = function (from, to) {
    rename(from, to);
    if (inFolder(to) || inFolder(from))
      persist();
  };
  FS.unlink = function (path) {
    unlink(path);
    if (inFolder(path))
      persist();
  };
  FS.rmdir = function (path) {
    rmdir(path);
    if (inFolder(path))
      persist();
  };

  addRunDependency('userdata');
  FS.syncfs(true, function (error) {
    if (error)
      err('the per-user folder could not be read from the browser: ' + error);
    removeRunDependency('userdata');
  });
});

// A page has no library files: every dlopen fails, as for a missing file (SDL
// asks for some it can live without), where the runtime would stop the program.
__dlopen_js = function (filename, flag) {
  return 0;
};

// The program hands the browser its turn once per frame, when SDL presents the
// picture (a sleep of 0 ms through Asyncify): the page's Module.onFrame hears it.
var vantorSleep = _emscripten_sleep;
_emscripten_sleep = function (ms) {
  if (ms === 0 && Module['onFrame'])
    Module['onFrame']();
  return vantorSleep(ms);
};

// main returns through Asyncify after its last sleep, where the runtime takes no
// exit code from it: the program ends with that code here, as it does on the
// desktop (onExit hears it).
var vantorCallMain = callMain;
callMain = function (args) {
  var result = vantorCallMain(args);
  if (Asyncify.currData)
    Asyncify.whenDone().then(function (code) {
      try {
        exit(code);
      } catch (e) {
        if (!(e instanceof ExitStatus))
          throw e;
      }
    });
  return result;
};
