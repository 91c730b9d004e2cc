#pragma once
// The framework's temporary objects for windows without one of their own (what CWnd::FromHandle
// returns for them, windows of other processes among them) belong to the thread that made them. A
// pointer to one is good until the thread's message loop is next idle: the loop frees them then, and
// the thread frees what is left when it ends.

bool AfxHasTempWindows();
void AfxDeleteTempWindows();
