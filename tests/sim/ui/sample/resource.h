// Ids of the sample resource script, shared by the script and the tests that use it.
#ifndef SAMPLE_RESOURCE_H
#define SAMPLE_RESOURCE_H

#define IDD_SAMPLE 101
#define IDD_PICTURE 132

#define IDC_APPLY 1001
#define IDC_TWO_LINES 1002
#define IDC_CHECK 1003
#define IDC_RADIO_SCAN 1004
#define IDC_RADIO_AIM 1005
#define IDC_MODE_GROUP 1006
#define IDC_LEFT_TEXT 1007
#define IDC_RIGHT_TEXT 1008
#define IDC_CENTRE_TEXT 1009
#define IDC_PICTURE 1010
#define IDC_ICON 1011
#define IDC_STATUS 1012
#define IDC_LIST 1013
#define IDC_UPDOWN 1014
#define IDC_TABS 1015
#define IDC_PROGRESS 1016

#define IDS_TITLE 1
#define IDS_CLASS 2
#define IDS_UPDATED 17
#define IDS_QUOTED 216
#define IDS_ACCENTED 3000
#define IDS_LAST 65535

#define IDB_COLOUR 137
#define IDB_PALETTE 100
#define IDB_TOP_DOWN 101
#define IDI_KEY 1201
#define IDR_LAYOUT 150
#define RT_LAYOUT 1000

#endif
