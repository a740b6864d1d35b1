#pragma once

// Interfaces for what the desktop platform offers (window finding, messages, keys, hot key, process memory, the
// HTML document control). Each has a Linux implementation in linux/ and a recording fake in fake/.
