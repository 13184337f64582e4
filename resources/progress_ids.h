// Resource identifiers of the progress window.
#ifndef PAXLOM_RESOURCES_PROGRESS_IDS_H
#define PAXLOM_RESOURCES_PROGRESS_IDS_H

#define IDD_PROGRESS 222
#define IDC_PROGRESS_BAR 1037
#define IDC_PROGRESS_TEXT 1053

#endif
