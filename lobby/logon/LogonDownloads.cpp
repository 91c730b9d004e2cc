#include "lobby/logon/LogonDownloads.h"

#include "lobby/core/loaders/DownServiceHelper.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/trust/TrustCheck.h"
#include "platform/sys/FileOps.h"

namespace {

constexpr int kLogonDownloadPriority = 100;
constexpr char kOptionsName[] = "CorvaneRes.ini";

std::string OptionsCopy() {
    return FetchedServiceOptionsFolder() + "\\" + kOptionsName;
}

std::string SignatureCopy() {
    return OptionsCopy() + ".sig";
}

bool Queue(const CDownServiceHelper* service, const char* title, const std::string& url,
           const std::string& folder) {
    tagDownloadTask task = MakeDownloadTask(0, 0, title, url.c_str(), folder.c_str());
    task.nPriority = kLogonDownloadPriority;
    return service->AddTask(&task) != nullptr;
}

} // namespace

std::string FetchedServiceOptionsFolder() {
    return std::string(g_SettingsFiles.DataFolder()) + "\\downLoads\\CorvaneRes";
}

int QueueLogonDownloads(const CDownServiceHelper* service) {
    const std::string site = g_GlobalSettings.GetServicePage("");
    if (service == nullptr || !service->IsReady() || site.empty()) {
        return 0;
    }
    const std::string pictures = std::string(g_SettingsFiles.DataFolder()) + "\\CorvaneRes";
    int taken = 0;
    taken += Queue(service, "登录对话框广告条", site + "/CorvaneRes/LogonTitleV1.bmp", pictures) ? 1 : 0;
    taken += Queue(service, "进入游戏广告条", site + "/CorvaneRes/EnterTitleV1.bmp", pictures) ? 1 : 0;
    if (IsInstallerUrl(site.c_str())) {
        // A copy left from an earlier log-on goes first, so that a file and a signature of two
        // different fetches are never paired.
        AdoptFetchedServiceOptions();
        DeleteFile(OptionsCopy().c_str());
        DeleteFile(SignatureCopy().c_str());
        const std::string url = site + "/CorvaneRes/" + kOptionsName;
        if (Queue(service, "登录广告连接地址", url, FetchedServiceOptionsFolder())) {
            ++taken;
            taken += Queue(service, "登录广告连接地址", url + ".sig", FetchedServiceOptionsFolder()) ? 1 : 0;
        }
    }
    return taken;
}

BOOL AdoptFetchedServiceOptions() {
    const std::string copy = OptionsCopy();
    const std::string signature = SignatureCopy();
    if (!PathFileExists(copy.c_str()) || !PathFileExists(signature.c_str())) {
        return FALSE; // still on its way (the service names a file only once it is whole)
    }
    // The key of the install, never one the options to be replaced (or a download) could name.
    const BOOL trusted = IsTrustedFile(copy.c_str(), signature.c_str(), InstalledTrustKey().c_str());
    const BOOL adopted = trusted && MoveFileEx(copy.c_str(), g_SettingsFiles.GetIniPath(INI_KIND_SERVICE),
                                               MOVEFILE_REPLACE_EXISTING);
    DeleteFile(copy.c_str());
    DeleteFile(signature.c_str());
    return adopted;
}
