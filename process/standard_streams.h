#pragma once

namespace zembra::process {

// Makes sure descriptors 0, 1 and 2 are open, on /dev/null where they were closed. A program
// started with one of them closed would otherwise give that number to the next file it opens,
// and everything later written to standard error (by the program or by a library, such as the
// tracer) would land in that file or connection. Called first thing in main(). Does nothing on
// Windows, whose handles are not handed out again by number.
void ensureStandardStreamsOpen();

} // namespace zembra::process
