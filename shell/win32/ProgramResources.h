// SPDX-License-Identifier: MIT
// The numbers of the resources every Skeinwell program for Windows carries (ProgramResources.rc).
// Plain #defines only, for the resource compiler.
#ifndef SKEINWELL_PROGRAM_RESOURCES_H
#define SKEINWELL_PROGRAM_RESOURCES_H

// The program's icon; as the first icon in the file it is the file's icon too.
#define IDI_SKEINWELL 1

#endif
