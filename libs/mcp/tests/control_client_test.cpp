#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fake_line_server.hpp"
#include "vorlane/mcp/control_client.hpp"
#include "vorlane/mcp/json_text.hpp"

using mcptest::FakeLineServer;
using vorlane::mcp::ControlClient;
using vorlane::mcp::Json;
using vorlane::mcp::send_command;
using Action = FakeLineServer::Action;
using Received = FakeLineServer::Received;

namespace {

const std::string kUsage = "usage:\n  (text)";

// Answers every request with {"id": its id, "ok": true, "result": <method>}.
Action echo_method(const Received& r) {
  const Json req = Json::parse(r.line);
  return {Json{{"id", req["id"]}, {"ok", true}, {"result", req["method"]}}.dump(), false};
}

std::expected<Json, std::string> send(const std::vector<std::string>& args) { return send_command(args, kUsage); }

// Points the data folder somewhere else for one test.
class ScopedAppData {
 public:
  ScopedAppData() : dir_(std::filesystem::temp_directory_path() / ("vorlane-mcp-appdata-" + std::to_string(::getpid()))) {
    if (const char* old = std::getenv("APPDATA")) old_ = old;
    std::filesystem::create_directories(dir_ / "Vorlane Redive");
    ::setenv("APPDATA", dir_.c_str(), 1);
  }
  ~ScopedAppData() {
    if (old_) {
      ::setenv("APPDATA", old_->c_str(), 1);
    } else {
      ::unsetenv("APPDATA");
    }
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path folder() const { return dir_ / "Vorlane Redive"; }

 private:
  std::filesystem::path dir_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(ControlPort, ArgumentToAddress) {
  struct Case {
    const char* arg;
    const char* address;
  };
  const Case cases[] = {
      {"7979", "127.0.0.1:7979"},   {"+7979", "127.0.0.1:7979"},      {"007979", "127.0.0.1:7979"},
      {"65535", "127.0.0.1:65535"}, {"0", "127.0.0.1:0"},             {"65536", "65536"},
      {"-1", "-1"},                 {"+", "+"},                       {"", ""},
      {"localhost:7979", "localhost:7979"}, {"99999999999999999999999", "99999999999999999999999"},
  };
  for (const Case& c : cases) EXPECT_EQ(vorlane::mcp::parse_control_port(c.arg), c.address) << c.arg;
}

TEST(Send, RequestBytesAndResult) {
  FakeLineServer server(echo_method);
  auto r = send({server.port_text(), "ping"});
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(*r, Json("ping"));
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0].line, R"({"id":1,"method":"ping","params":{}})");

  auto arr = send({server.port_text(), "engine.execute", "[1,2]"});
  ASSERT_TRUE(arr.has_value());
  EXPECT_EQ(server.received().back().line, R"({"id":1,"method":"engine.execute","params":[1,2]})");
  ASSERT_TRUE(send({"+" + server.port_text(), "x", R"({"b":1.0,"a":"é"})"}).has_value());
  EXPECT_EQ(server.received().back().line, R"({"id":1,"method":"x","params":{"a":"é","b":1.0}})");
}

TEST(Send, ArgumentFaultsComeBeforeAnyConnection) {
  FakeLineServer server(echo_method);
  const std::string p = server.port_text();
  EXPECT_EQ(send({}).error(), "missing <port>\n" + kUsage);
  EXPECT_EQ(send({p}).error(), "missing <method>\n" + kUsage);
  EXPECT_TRUE(send({p, "ping", "{bad"}).error().starts_with("bad JSON params: "));
  EXPECT_EQ(send({p, "ping", "{}", "--extra"}).error(), "unexpected argument `--extra`");
  // The JSON is judged before the surplus argument.
  EXPECT_TRUE(send({p, "ping", "{bad", "x"}).error().starts_with("bad JSON params: "));
  EXPECT_EQ(server.connections(), 0);
}

TEST(Send, Replies) {
  struct Case {
    const char* reply;
    const char* outcome;  // "=" then the result as compact JSON, or the error text
  };
  const Case cases[] = {
      {R"({"ok":true})", "=null"},
      {R"({"id":1,"ok":true,"result":{"b":[1]}})", R"(={"b":[1]})"},
      {R"({"ok":false})", "unknown error"},
      {R"({"ok":"true","result":1})", "unknown error"},
      {R"({"ok":false,"error":"no dialog is open"})", "no dialog is open"},
      {R"({"ok":false,"error":""})", ""},
      {R"({"ok":false,"error":5})", "unknown error"},
      {R"([1])", "unknown error"},
      {R"({"id":2,"ok":true,"result":1})", "bad reply from app: its id 2 does not answer request 1"},
  };
  for (const Case& c : cases) {
    FakeLineServer server([&](const Received&) { return Action{c.reply, false}; });
    auto r = send({server.port_text(), "m"});
    const std::string got = r ? "=" + vorlane::mcp::json_compact_text(*r) : r.error();
    EXPECT_EQ(got, c.outcome) << c.reply;
  }
  FakeLineServer garbled([](const Received&) { return Action{"not json", false}; });
  EXPECT_TRUE(send({garbled.port_text(), "m"}).error().starts_with("bad reply from app: "));
  FakeLineServer binary([](const Received&) { return Action{"{\"ok\":true,\"result\":\"\xff\"}", false}; });
  EXPECT_EQ(send({binary.port_text(), "m"}).error(),
            "Vorlane Redive app at 127.0.0.1:" + binary.port_text() +
                " is not reachable: stream did not contain valid UTF-8");
}

TEST(Send, NothingListening) {
  const std::string port = std::to_string(mcptest::closed_port());
  const std::string err = send({port, "ping"}).error();
  EXPECT_TRUE(err.starts_with("cannot connect to the Vorlane Redive app at 127.0.0.1:" + port + ": ")) << err;
  EXPECT_TRUE(err.ends_with(" (start it with `vorlane-tables --control " + port + "`)")) << err;
}

TEST(ControlClient, OnlyLoopbackAddresses) {
  // Resolved, but not on this computer: refused before any connection attempt.
  auto r = vorlane::mcp::connect_backend("192.0.2.1:7979");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "192.0.2.1:7979 is not a loopback address: the control channel connects only within this computer");
  EXPECT_EQ(vorlane::mcp::connect_backend("7979").error(), "invalid socket address");
  FakeLineServer server(echo_method);
  EXPECT_TRUE(vorlane::mcp::connect_backend("localhost:" + server.port_text()).has_value());
}

TEST(ControlClient, IdsGoOnAcrossReconnects) {
  // The server hangs up after every second reply.
  FakeLineServer server([](const Received& r) {
    Action a = echo_method(r);
    a.close_after = Json::parse(r.line)["id"].get<int>() % 2 == 0;
    return a;
  });
  auto backend = vorlane::mcp::connect_backend(vorlane::mcp::parse_control_port(server.port_text()));
  ASSERT_TRUE(backend.has_value());
  for (int i = 0; i < 5; ++i) {
    auto r = (*backend)->call("m" + std::to_string(i), Json::object());
    ASSERT_TRUE(r.has_value()) << i << ": " << r.error();
    EXPECT_EQ(*r, Json("m" + std::to_string(i)));
    // A hang-up has reached the client before its next call.
    if (i % 2 == 1) {
      ASSERT_TRUE(server.wait_closed((i + 1) / 2));
    }
  }
  const auto got = server.received();
  ASSERT_EQ(got.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Json::parse(got[i].line)["id"], i + 1);
    EXPECT_EQ(got[i].connection, i / 2 + 1);
  }
}

TEST(ControlClient, AReplyWithoutItsIdEndsTheConnection) {
  FakeLineServer server([](const Received&) { return Action{R"({"ok":false})", false}; });
  auto backend = vorlane::mcp::connect_backend(vorlane::mcp::parse_control_port(server.port_text()));
  ASSERT_TRUE(backend.has_value());
  EXPECT_EQ((*backend)->call("a", Json::object()).error(), "unknown error");
  EXPECT_FALSE((*backend)->client().connected());
  EXPECT_EQ((*backend)->call("b", Json::object()).error(), "unknown error");
  const auto got = server.received();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].line, R"({"id":2,"method":"b","params":{}})");
  EXPECT_EQ(got[1].connection, 2);
}

TEST(ControlClient, ARequestThatWentOutIsNeverSentAgain) {
  // The server reads the first request and hangs up without a reply.
  FakeLineServer server([](const Received& r) {
    if (r.connection == 1) return Action{std::nullopt, true};
    return echo_method(r);
  });
  auto backend = vorlane::mcp::connect_backend(vorlane::mcp::parse_control_port(server.port_text()));
  ASSERT_TRUE(backend.has_value());
  EXPECT_EQ((*backend)->call("engine.execute", Json::object()).error(),
            "Vorlane Redive app at 127.0.0.1:" + server.port_text() + " is not reachable: control channel closed");
  EXPECT_EQ(server.received().size(), 1u);
  // The next call opens a new connection and takes the next id.
  ASSERT_TRUE((*backend)->call("ping", Json::object()).has_value());
  const auto got = server.received();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].line, R"({"id":2,"method":"ping","params":{}})");
}

TEST(ControlClient, AGoneProgramIsNotReachable) {
  auto server = std::make_unique<FakeLineServer>(echo_method);
  const std::string port = server->port_text();
  auto backend = vorlane::mcp::connect_backend(vorlane::mcp::parse_control_port(port));
  ASSERT_TRUE(backend.has_value());
  server->stop();
  const std::string err = (*backend)->call("ping", Json::object()).error();
  EXPECT_TRUE(err.starts_with("Vorlane Redive app at 127.0.0.1:" + port + " is not reachable: ")) << err;
  EXPECT_EQ((*backend)->describe(), "connected to the Vorlane Redive app at 127.0.0.1:" + port);
  EXPECT_TRUE((*backend)->has_window());
}

TEST(ControlClient, SendsTheTokenOfTheRunningProgram) {
  ScopedAppData appdata;
  FakeLineServer server(echo_method);
  ASSERT_TRUE(send({server.port_text(), "ping"}).has_value());
  EXPECT_EQ(server.received().back().line, R"({"id":1,"method":"ping","params":{}})");

  const auto path = appdata.folder() / ("control-" + server.port_text() + ".token");
  EXPECT_EQ(vorlane::mcp::control_token_path(server.port()), path);
  std::ofstream(path) << "  s3cr3t-token\n";
  ASSERT_TRUE(send({server.port_text(), "ping"}).has_value());
  EXPECT_EQ(server.received().back().line, R"({"id":1,"method":"ping","params":{},"token":"s3cr3t-token"})");

  // Another port's token is not this program's.
  std::filesystem::rename(path, appdata.folder() / "control-1.token");
  ASSERT_TRUE(send({server.port_text(), "ping"}).has_value());
  EXPECT_EQ(server.received().back().line, R"({"id":1,"method":"ping","params":{}})");
}
