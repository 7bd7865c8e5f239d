#pragma once

#include "file_system.h"
#include "output/output_sink.h"
#include "workspace.h"

// The operating system's services. What a new system provides, in a folder of its own that the
// build chooses (src/posix/, src/windows/, src/dos/), with its module platform_<system>.cpp:
// - a FileSystem (file_system.h) for the names on the command line: the existence test, opening
//   and closing, whether two names open one stream, and which arguments that begin with "/" are
//   paths; each open file a ByteSource (byte_source.h), read from the front, with a size where
//   one is known;
// - an OutputSink (output_sink.h) for standard output, which says how its lines end: where
//   they end in CR LF, the writer puts CR LF itself and the sink only writes;
// - a Workspace (workspace.h): the large buffers, in static storage, sized for the system;
// - main: main.cpp hands the three to duetMain; a system whose command line comes otherwise
//   (windows/main_win32.cpp, UTF-16) has a main of its own.
// The shared sources never call these functions and include no C library header: a system
// without a C library (DOS) brings in its folder its start-up and the functions of
// string_functions.h.

// The disk: existence test, opening for reading, reads and sizes.
FileSystem& diskFiles();

// Standard output. The writer above it does the buffering and puts the line ends.
OutputSink& standardOutput();

// The buffers for one run, in static storage.
Workspace& workspace();
