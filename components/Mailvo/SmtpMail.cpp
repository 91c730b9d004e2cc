/*
 * Turns a filled tagSmtpMail into one blocking libcurl transfer. SendSmtpMail first rejects a mail
 * without recipients or with a missing attachment, then sets up the envelope, the headers and the
 * MIME parts, and performs the transfer. The helpers above it shape addresses, subject and date
 * into header form. Every libcurl object sits in a unique_ptr, so each early return frees what was
 * made so far.
 */
#include "components/Mailvo/SmtpMail.h"

#include "platform/base/Base64.h"

#include <ctime>
#include <curl/curl.h>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

// A line break would end a header and begin another, so each becomes a blank.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

// An address for the envelope and the headers, between angle brackets.
std::string Bracketed(const std::string& address) {
    // Brackets the caller already put around the address are dropped, so it never gets two pairs.
    std::string clean;
    for (char c : OneLine(address)) {
        if (c != '<' && c != '>' && c != ' ') {
            clean += c;
        }
    }
    return "<" + clean + ">";
}

// Plain printable ASCII stays as it is; a single other byte puts the whole text into base64.
std::string EncodedWord(const std::string& utf8) {
    bool ascii = true;
    for (unsigned char c : utf8) {
        ascii = ascii && c >= 0x20 && c < 0x7F;
    }
    if (ascii) {
        return utf8;
    }
    // One line: a line length beyond the whole text keeps the encoder from breaking it.
    const int characters = static_cast<int>((utf8.size() + 2) / 3 * 4);
    // Base64 makes four characters of every three bytes begun: 7 bytes give (7 + 2) / 3 * 4 = 12.
    // The buffer is cut to the real length afterwards.
    std::string encoded(static_cast<std::size_t>(characters) + 3, '\0');
    const int length = platform::Base64Encode(reinterpret_cast<const BYTE*>(utf8.data()), encoded.data(),
                                              static_cast<int>(utf8.size()), characters + 4);
    encoded.resize(static_cast<std::size_t>(length));
    return "=?UTF-8?B?" + encoded + "?=";
}

std::string DateHeader() {
    char text[64] = {};
    // Taken in UTC, which is why the zone in the format is a fixed +0000.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(text, sizeof text, "Date: %a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

std::string JoinAddresses(const std::vector<std::string>& addresses) {
    std::string joined;
    for (const std::string& address : addresses) {
        joined += (joined.empty() ? "" : ", ") + Bracketed(address);
    }
    return joined;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

} // namespace

bool SendSmtpMail(const tagSmtpMail& mail, std::string* error) {
    // libcurl's global set-up runs once per process, even when two threads send their first mail
    // together.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (mail.to.empty() && mail.cc.empty()) {
        *error = "no recipient";
        return false;
    }
    // Checked before any connection, so the error can name the path; the error_code form returns
    // false instead of throwing.
    for (const std::string& path : mail.attachments) {
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(path, ignored)) {
            *error = "attachment missing: " + path;
            return false;
        }
    }
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        *error = "no mail session";
        return false;
    }
    CURL* c = curl.get();
    const std::string url = "smtp://" + OneLine(mail.host) + ":" + std::to_string(mail.port);
    const std::string from = Bracketed(mail.sender);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    // The first limit covers the whole transfer, connecting included.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, mail.timeoutMilliseconds);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, mail.timeoutMilliseconds);
    // Keeps libcurl from using signals for its timeouts, which would not suit a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);

    std::unique_ptr<curl_slist, CurlDeleter> recipients;
    // The envelope makes no difference between To and Cc; only the headers below do.
    for (const auto* list : {&mail.to, &mail.cc}) {
        for (const std::string& address : *list) {
            // Appending returns the head of the list, usually the same pointer. Without the
            // release, reset would free the list it is about to keep.
            recipients.reset(curl_slist_append(recipients.release(), Bracketed(address).c_str()));
        }
    }
    // libcurl keeps only the pointer, here and for the headers, so both lists must live until the
    // transfer is over.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    std::unique_ptr<curl_slist, CurlDeleter> headers;
    std::vector<std::string> lines = {DateHeader(), "From: " + from,
                                      "Subject: " + EncodedWord(OneLine(mail.subject))};
    if (!mail.to.empty()) {
        lines.push_back("To: " + JoinAddresses(mail.to));
    }
    if (!mail.cc.empty()) {
        lines.push_back("Cc: " + JoinAddresses(mail.cc));
    }
    for (const std::string& line : lines) {
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
    // The first part is the text; base64 carries its UTF-8 bytes and long lines through any
    // server.
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, mail.body.data(), mail.body.size());
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "base64");
    for (const std::string& path : mail.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // Only the name is stored here; the content is read during the transfer.
        curl_mime_filedata(part, path.c_str());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK) {
        *error = curl_easy_strerror(result);
        return false;
    }
    return true;
}
