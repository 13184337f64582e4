// Resource identifiers shared by the resource script and the Win32 code.
#ifndef PAXLOM_RESOURCES_RESOURCE_H
#define PAXLOM_RESOURCES_RESOURCE_H

#define IDI_PAXLOM 107
#define IDC_PAXLOM 109   // menu, accelerators and the window class name string
#define IDS_APP_TITLE 103

#endif
