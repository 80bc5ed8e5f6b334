// Start-up of the units of this folder, after those of the folder below:
// each unit with state back to its initial state, in dependency order.
// Every program runs Start_Up; a program that reads project files also runs
// Start_Up_Project_Reading.
#pragma once

namespace Host_Units {

// The common units, then the host services both programs read: Osint's
// basics and Temp_Files' replacement of a file (vdxcmd's deps uses it).
void Start_Up();

// The common units of project reading, then the file search of the host
// services, the source buffers, the scanner
// and its tokens, the messages, the target parameters, the file-name
// mapping and the temporary directory. In a file of its own, like its
// common counterpart.
void Start_Up_Project_Reading();

}  // namespace Host_Units
