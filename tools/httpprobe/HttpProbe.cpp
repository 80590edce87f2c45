// vornix-http-probe: the browser's HTTP client against the browser test's server.
// Module.arguments: the server's https address and a plain-http address of it.
// Prints one line per request ("name => ok|failed status body-bytes error"), then
// "done".
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"

namespace {

struct Probe {
  std::string name;
  std::shared_ptr<vornix::HttpRequest> request;
};

std::unique_ptr<vornix::HttpClient> client;
std::vector<Probe> probes;
std::shared_ptr<vornix::HttpRequest> dropped;
int frames = 0;

void Frame() {
  client->Poll();
  // A request nobody waits for any more is stopped; the server sees it go.
  if (++frames == 30) dropped.reset();
  for (const Probe& probe : probes)
    if (!probe.request->IsDone()) return;
  for (const Probe& probe : probes) {
    const vornix::HttpRequest& r = *probe.request;
    std::cout << probe.name << " => " << (r.Succeeded() ? "ok" : "failed") << " " << r.Status() << " "
              << r.Body().size() << " " << r.Error() << std::endl;
  }
  std::cout << "running after the drop: " << client->Running() << std::endl;
  std::cout << "done" << std::endl;
  emscripten_cancel_main_loop();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vornix-http-probe HTTPS-BASE HTTP-BASE\n";
    return 2;
  }
  const std::string https = argv[1], http = argv[2];
  vornix::HttpLimits limits;
  limits.totalTimeoutMs = 1500;
  limits.maxBodyBytes = 1000;
  client = vornix::MakeSystemHttpClient(limits);
  // Asked first, so that it has one of the browser's few connections to the server
  // before it is dropped (a request still waiting for a connection never reaches it).
  dropped = client->Get(https + "/dropped");
  probes = {{"answer", client->Get(https + "/ok")},
            {"announced too long", client->Get(https + "/big")},
            {"arrives too long", client->Get(https + "/stream")},
            {"own cap", client->Get(https + "/ok", {.maxBytes = 3})},
            {"never answers", client->Get(https + "/silent")},
            {"plain http", client->Get(http + "/ok")},
            {"missing", client->Get(https + "/missing")},
            {"refused while arriving", client->Get(https + "/ok", {.acceptSoFar = [](auto body) {
                                                     return body.empty() || body[0] != 'h';
                                                   }})}};
  emscripten_set_main_loop(Frame, 0, true);
  return 0;
}
