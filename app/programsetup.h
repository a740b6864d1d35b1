#pragma once

// The program's set-up around its application object, in one place, so the benchmarks that measure the window run
// it as main() does (the face and the scaling change every table's pass).
namespace programsetup {
// Before the application object: high-DPI scaling and pixmaps, the meta-types, the request layer (the allocator's
// settings and the network stack's read limit come before any thread or request).
void beforeApplication();
// Right after it: the application's CJK face.
void afterApplication();
}
