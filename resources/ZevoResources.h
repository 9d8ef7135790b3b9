#pragma once

// Registers the compiled-in resources (":/icon/...", the logo, ":/qss/...",
// ":/sound/...", ":/translations/..."). Safe to call any number of times;
// every class that loads a resource calls it first.
void initZevoResources();
