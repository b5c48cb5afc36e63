// The shared state of one web request, between its handles and the service that drives its transfer.
#pragma once

#include <curl/curl.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/net/web_request.h"

struct WebRequestState {
  enum class Phase { New, InFlight, Done };

  // What to send.
  std::string method = "GET";
  std::string url;
  std::string payload;
  std::vector<std::pair<std::string, std::string>> headers;
  double timeoutSeconds = WebRequest::kDefaultTimeoutSeconds;
  size_t maxResponseBytes = WebRequest::kDefaultMaxResponseBytes;
  std::string trustedPem;  // empty: the system's certificates only
  WebRequest::Callback onComplete;

  // What came back.
  Phase phase = Phase::New;
  long status = 0;
  std::string response;
  std::string error;
  bool networkError = false;

  // The transfer, owned by the service while in flight.
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;
};
