#pragma once
// The process-wide values of the frame's start: the start mode and the room window from the
// command line, the program folder and the game folder.

#include <string>
#include <vector>

namespace frame {

// A game module that takes the frame's prop effects only from a version on: a product version
// whose minor part is above `productMinor`, a file version whose release part is above
// `fileRelease`, or else a file build of at least `fileBuild`.
struct ModuleVersionRule {
    std::string moduleName;
    unsigned productMinor;
    unsigned fileRelease;
    unsigned fileBuild;
};

enum class StartMode { Room, Old };

struct FrameStartValues {
    StartMode startMode = StartMode::Room;
    int roomWindow = 0; // the lobby room's window handle from /GameRoom:, 0 when absent
    std::string programFolder;
    std::string gameFolder;
    // From the game's settings file: sounds on, and users coming and going shown in the chat.
    bool soundOn = true;
    bool showUserInOut = true;
    // The game's score mode, which the user records read.
    int scoreMode = 0;
    // The site of the lobby's and the games' setup pages and of game-module downloads.
    std::string downloadSite = "https://download.zebulo.example";
    // The service's public key (a PEM file) that a downloaded program's signature must match
    // before it runs; empty: no downloaded program runs.
    std::string trustKey;
    // The crash mail's sender (where "%BUILD%" stands, the frame's build number goes) and
    // recipient; while either is empty no crash mail is sent.
    std::string crashSender;
    std::string crashRecipient;
    // The service's pages the panel's buttons open.
    std::string memberSite = "http://member.zebulo.example";
    std::string memberHome = "http://www.zebulo.example";
    std::string statisticsSite = "http://stat.zebulo.example";
    std::string goldPage = "http://www.zebulo.example/gold";
    std::string showPropsPage = "http://www.zebulo.example/show";
    std::string paymentPage = "http://pay.zebulo.example";
    // The site of the advertisement pages the panel shows in turn with the user card; empty (the
    // default): the panel shows only a page the room names.
    std::string adSite;
    // The avatar show site: its home page, and its players' pages under "view/show_user.asp".
    std::string avatarShowSite = "http://show.zebulo.example/";
    // The service's web site, whose gold and forum pages the function buttons open.
    std::string webSite = "http://www.zebulo.example";
    // The game modules that need a recent version for prop effects and seat icons.
    std::vector<ModuleVersionRule> recentModules = {
        {"Xiangqi", 1, 0, 2009}, {"Weiqi", 1, 0, 2009},   {"Doudizhu", 1, 0, 2010},
        {"Shengji", 1, 0, 2010}, {"Majiang", 1, 0, 2010}, {"Wuziqi", 1, 0, 2009},
    };
    // Whether the room's score flag is set (the room's level table sets it).
    bool roomScoreFlag = false;
};

FrameStartValues& StartValues();

// The service's settings for the frame, from [Frame] of the service options INI ("CorvaneRes.ini" in
// the user data folder, which the lobby keeps): DownloadSite, AdSite, CrashSender, CrashRecipient,
// AvatarShowSite. A key that is missing keeps its value. Then the trust key (LoadTrustKey).
void LoadServiceSettings();

// The service's public key (frame::InstalledTrustKey, frame/trust) into the start values. None: no
// downloaded code runs or takes a place.
void LoadTrustKey();

} // namespace frame
