#pragma once
// The two values the lobby reports for the props module after a log-on to the logon server and to
// each room (LS_SUB_REPORT_MODULE): the props client's own, zeros while it is not loaded.

#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/settings/GlobalSettings.h"

inline void GetPropsReportValues(DWORD& first, DWORD& second) {
    first = 0;
    second = 0;
    if (IPropertyOperate* props = g_GlobalSettings.GetPropsClient()) {
        props->GetReportValues(&first, &second);
    }
}
