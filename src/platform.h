#pragma once

#include "byte_source.h"
#include "workspace.h"
#include "writer.h"

// The operating system's services; one implementation per platform.

// The disk: existence test, opening for reading, reads and sizes.
FileSystem& diskFiles();

// Standard output, unbuffered: the writer above it does the buffering.
OutputSink& standardOutput();

// True when an argument that begins with "/" and is no known switch names a path.
bool slashArgumentIsPath(const char* arg);

// The buffers for one run, in static storage.
Workspace& workspace();
