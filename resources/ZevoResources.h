#pragma once

// Registers the compiled-in resources (":/icon/...", ":/translations/..."). Safe to call any
// number of times; every class that loads a resource calls it first.
void initZevoResources();
