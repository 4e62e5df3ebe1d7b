// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// Ends the process with exitCode once the Quit sequence has done its work
// (device closed, windows closed, instance socket removed, settings written).
// What is left then is Qt's and the libraries' teardown, which only frees
// memory the system takes back anyway and costs the user a noticeable wait;
// so output is flushed and the process ends here, without it.
// Sanitizer builds keep the full teardown, so that leak checking still sees
// the whole program: there it returns exitCode for main to return.
int endProcess(int exitCode);

} // namespace fretlark
