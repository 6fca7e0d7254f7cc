// Resource ids of Codewick: dialogs, their controls, strings, bitmaps and icons. Shared by the
// resource scripts and the program's code, so only plain #defines.
#pragma once

// --- The setup sheet and the code options sheet ---
#define IDD_SETUP_SHEET 1100
#define IDC_SETUP_TABS 1101
#define IDC_SETUP_STATUS 1102
#define IDD_CODE_OPTIONS_SHEET 2000
#define IDC_CODE_OPTIONS_TABS 2001
#define IDC_CODE_OPTIONS_STATUS 2002

// --- Pages of the setup sheet ---
#define IDD_USER_PAGE 1200
#define IDI_USER_KEY0 1201
#define IDC_USER_KEY0_ICON 1202
#define IDI_USER_KEY1 1203
#define IDC_USER_KEY1_ICON 1204
#define IDI_USER_KEY2 1205
#define IDC_USER_KEY2_ICON 1206
#define IDI_USER_KEY3 1207
#define IDC_USER_KEY3_ICON 1208
#define IDC_USER_KEY0_RADIO 1209
#define IDC_USER_KEY1_RADIO 1210
#define IDC_USER_KEY2_RADIO 1211
#define IDC_USER_KEY3_RADIO 1212
#define IDC_USER_BEEP_GOOD 1213
#define IDC_USER_BEEP_NO 1214
#define IDC_USER_VISUAL_GOOD 1215
#define IDC_USER_VISUAL_NO 1216
#define IDC_USER_TRIGGER_SCAN 1217
#define IDC_USER_TRIGGER_AIM 1218
#define IDD_TEST_PAGE 1300
#define IDC_TEST_SCAN 1303
#define IDC_TEST_DATA 1304
#define IDC_TEST_CODE_TYPE 1305
#define IDD_GENERAL_PAGE 1400
#define IDC_GENERAL_SCAN_TIME 1401
#define IDC_GENERAL_SCAN_SPIN 1402
#define IDC_GENERAL_AIMING 1403
#define IDC_GENERAL_ILLUMINATION 1404
#define IDC_GENERAL_BRIGHTNESS 1405
#define IDC_GENERAL_PICK_LIST 1406
#define IDC_GENERAL_READ_LEVEL 1407
#define IDC_GENERAL_HELP 1408
#define IDD_GENERAL_HELP 1450

// --- The Data Format page ---
#define IDD_DATA_FORMAT_PAGE 1500

// --- The 1D Code Types page ---
#define IDD_CODE_TYPES_1D_PAGE 1600
#define IDC_CODE_OPTIONS_BUTTON 1621

// --- The Composite/Postal Code Types page ---
#define IDD_COMPOSITE_POSTAL_PAGE 1700
#define IDC_COMPOSITE_CCC 1701
#define IDC_COMPOSITE_CCAB 1702
#define IDC_COMPOSITE_TLC39 1703
#define IDC_COMPOSITE_UPC_MODE 1704
#define IDC_POSTAL_US_POSTNET 1705
#define IDC_POSTAL_US_PLANET 1706
#define IDC_POSTAL_UK 1707
#define IDC_POSTAL_AUSTRALIAN 1708
#define IDC_POSTAL_KIX 1709
#define IDC_POSTAL_USPS4CB 1710
#define IDC_POSTAL_US_CHECK_DIGIT 1711
#define IDC_POSTAL_UK_CHECK_DIGIT 1712

// --- The 2D Code Types page ---
#define IDD_CODE_TYPES_2D_PAGE 1800

// --- The Profiles page ---
#define IDD_PROFILES_PAGE 1900
#define IDC_PROFILE_LIST 1901
#define IDC_PROFILE_SAVE 1902
#define IDC_PROFILE_LOAD 1903

// --- Pages of the code options sheet ---
#define IDD_CODE39_PAGE 2100
#define IDD_CODE128_PAGE 2200
#define IDD_UPC_EAN1_PAGE 2300
#define IDD_UPC_EAN2_PAGE 2400
#define IDD_INTERLEAVED_PAGE 2500
#define IDD_MSI_PAGE 2600
#define IDD_CODABAR_PAGE 2700
#define IDD_MATRIX25_PAGE 2800

// --- Strings, icon, bitmaps ---
#define IDS_TITLE 1
#define IDS_CLASS_NAME 2
#define IDI_CODEWICK 101
#define IDB_NO_READ 137
#define IDB_GOOD_READ 138
#define IDB_LOGO 139

// --- The power-on box, also the loading box ---
#define IDD_POWER_ON 130
#define IDC_POWER_PROGRESS 1003
#define IDC_POWER_STATUS 1004

// --- The feedback pictures ---
#define IDD_GOOD_READ 132
#define IDD_NO_READ 133

// --- The main window ---
#define IDD_MAIN 1050
#define IDC_MAIN_SETUP 1051
#define IDC_MAIN_EXIT 1052
#define IDC_MAIN_NAME 1053
#define IDC_MAIN_VERSION 1054
#define IDC_MAIN_FIRMWARE 1055
#define IDC_MAIN_FIRMWARE_LABEL 1056
#define IDC_MAIN_LOGO 1057
#define IDC_MAIN_ICON 1058
