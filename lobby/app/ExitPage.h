#pragma once
// What the lobby shows when it closes after the log-on server asked for it: the exit page, a page
// named by [AdExit] of the service options INI, or a borderless page in the page viewer. Only
// http and https addresses are opened, each as one argument.

class CGlobalSettings;

void ShowExitPage(const CGlobalSettings& settings);

// Uploads the click statistics when they are due: the counts go to the page viewer, and only
// the counts that went are reset, once the viewer was started.
void UploadClickStats();
