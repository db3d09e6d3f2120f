// JavaScript the page's C++ calls (linked with --js-library).
mergeInto(LibraryManager.library, {
  // SDL's audio uses these emscripten helpers without naming them to the linker; main()
  // calls this empty function so that they come along.
  ws_web_link_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  ws_web_link_sdl_helpers: function () {},
});
