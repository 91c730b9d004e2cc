#pragma once
// What a completed log-on fetches through the control bar's download service: the two banner
// pictures of the service's web site into the CorvaneRes folder of the user data folder, and the
// service options file. The service options name the servers, the pages and the trust key, so a
// fetched copy never lands on them directly: it comes only over HTTPS, with its detached signature
// beside it, into a folder of its own, and takes the file's place only when the signature checks
// out against the trust key ([Frame] TrustKey, as for code). A copy that does not is dropped.

#include "platform/base/Types.h"

#include <string>

class CDownServiceHelper;

// The tasks, each of type 0, flag 0 and priority 100; nothing without a service that is loaded and
// ready, or without the service's web site. The number of tasks the service took.
int QueueLogonDownloads(const CDownServiceHelper* service);

// The folder the service options and their signature are fetched into (Windows form).
std::string FetchedServiceOptionsFolder();

// A fetched copy whose file and signature are both whole: checked, put in place of the service
// options file when it checks out, and in either case removed. TRUE when it replaced the file; FALSE
// when nothing whole was waiting or the check failed.
BOOL AdoptFetchedServiceOptions();
