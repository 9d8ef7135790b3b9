#pragma once

#include <QtGlobal>

// How long a test waits for an event it needs before it fails: ample for a
// machine loaded many times over (a sanitizer build beside a parallel build
// and more tests than cores). A wait ends as soon as its event comes, so it
// costs nothing on an idle machine.
constexpr int kPatienceMs = 60000;
