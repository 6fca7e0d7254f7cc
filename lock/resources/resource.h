// Ids of TalvikLock's resources, shared by its resource script and its code.
#ifndef TALVIK_LOCK_RESOURCE_H
#define TALVIK_LOCK_RESOURCE_H

#define IDB_BACKGROUND 100
#define IDB_PROGRESS_CELL 101
#define IDB_CAPTION 102
#define IDB_FRAME 103

#define IDR_UPDATE_SCREEN_LAYOUT 150
#define RT_UPDATE_SCREEN_LAYOUT 1000

#endif
