#pragma once

// The browser build's data folder lives in memory, mounted over the browser's
// IndexedDB by the page before main() runs (and filled from it then). These
// copy it back: after every change the file helpers make, and when the tab
// is hidden, since a closed tab gives no reliable last word.
class WebStorage {
 public:
  // Hooks the file helpers' change listener and saves once.
  static void Install();
  // Copies the data folder to IndexedDB (the page coalesces overlapping calls).
  static void Save();
};
