#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "mcp_test_support.hpp"
#include "vorlane/mcp/json_text.hpp"
#include "vorlane/mcp/server.hpp"

using namespace mcptest;
using vorlane::mcp::handle_line;
using vorlane::mcp::json_compact_text;

namespace {

std::string reply(FakeBackend& b, std::string_view line) {
  auto r = handle_line(b, line);
  return r ? *r : std::string("<none>");
}

// Runs the loop over `input` and gives what it wrote.
std::string serve(FakeBackend& b, const std::string& input) {
  const int in = ::memfd_create("in", 0);
  const int out = ::memfd_create("out", 0);
  EXPECT_EQ(::write(in, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::lseek(in, 0, SEEK_SET);
  auto r = vorlane::mcp::serve_fds(b, in, out);
  EXPECT_TRUE(r.has_value()) << r.error();
  std::string written(static_cast<std::size_t>(::lseek(out, 0, SEEK_END)), '\0');
  ::pread(out, written.data(), written.size(), 0);
  ::close(in);
  ::close(out);
  return written;
}

}  // namespace

TEST(Envelope, Cases) {
  struct Case {
    const char* line;
    const char* reply;
  };
  const Case cases[] = {
      {R"({"jsonrpc":"2.0","id":1,"method":"ping"})", R"({"id":1,"jsonrpc":"2.0","result":{}})"},
      {R"({"id":"abc","method":"ping"})", R"({"id":"abc","jsonrpc":"2.0","result":{}})"},
      {R"({"id":1.5,"method":"ping"})", R"({"id":1.5,"jsonrpc":"2.0","result":{}})"},
      {R"({"id":-4,"method":"ping","jsonrpc":"1.0"})", R"({"id":-4,"jsonrpc":"2.0","result":{}})"},
      {R"({"id":null,"method":"ping"})",
       R"({"error":{"code":-32600,"message":"`id` must be a string or number"},"id":null,"jsonrpc":"2.0"})"},
      {R"({"id":[1],"method":"ping"})",
       R"({"error":{"code":-32600,"message":"`id` must be a string or number"},"id":null,"jsonrpc":"2.0"})"},
      {R"({"id":1,"method":"ping","params":[1]})",
       R"({"error":{"code":-32602,"message":"`params` must be an object"},"id":1,"jsonrpc":"2.0"})"},
      {R"({"id":1,"method":"ping","params":"x"})",
       R"({"error":{"code":-32602,"message":"`params` must be an object"},"id":1,"jsonrpc":"2.0"})"},
      {R"({"id":1,"method":"ping","params":null})", R"({"id":1,"jsonrpc":"2.0","result":{}})"},
      {R"({"id":1})", R"({"error":{"code":-32600,"message":"missing `method`"},"id":1,"jsonrpc":"2.0"})"},
      {R"({"id":1,"method":5})", R"({"error":{"code":-32600,"message":"missing `method`"},"id":1,"jsonrpc":"2.0"})"},
      {R"({})", R"({"error":{"code":-32600,"message":"missing `method`"},"id":null,"jsonrpc":"2.0"})"},
      {R"({"id":true})", R"({"error":{"code":-32600,"message":"missing `method`"},"id":true,"jsonrpc":"2.0"})"},
      {R"({"id":1,"result":{}})", "<none>"},
      {R"({"error":{"code":1}})", "<none>"},
      {R"({"method":"notifications/initialized"})", "<none>"},
      {R"({"method":"something/else","params":5})", "<none>"},
      {"5", R"({"error":{"code":-32600,"message":"message must be an object"},"id":null,"jsonrpc":"2.0"})"},
      {"[]", R"({"error":{"code":-32600,"message":"empty batch"},"id":null,"jsonrpc":"2.0"})"},
      {R"([{"method":"notifications/initialized"}])", "<none>"},
      {R"([1,{"id":2,"method":"ping"}])",
       R"([{"error":{"code":-32600,"message":"message must be an object"},"id":null,"jsonrpc":"2.0"},{"id":2,"jsonrpc":"2.0","result":{}}])"},
      {R"([[{"id":1,"method":"ping"}]])",
       R"([{"error":{"code":-32600,"message":"message must be an object"},"id":null,"jsonrpc":"2.0"}])"},
      {R"({"id":1,"method":"Ping"})",
       R"({"error":{"code":-32601,"message":"method not found: Ping"},"id":1,"jsonrpc":"2.0"})"},
      {R"({"id":1,"method":"notifications/initialized"})",
       R"({"error":{"code":-32601,"message":"method not found: notifications/initialized"},"id":1,"jsonrpc":"2.0"})"},
      {"", "<none>"},
      {" \t ", "<none>"},
      {"{\"id\":1,\"method\":\"ping\"}\r\n", R"({"id":1,"jsonrpc":"2.0","result":{}})"},
  };
  for (const Case& c : cases) {
    FakeBackend b;
    EXPECT_EQ(reply(b, c.line), c.reply) << c.line;
  }
}

TEST(Envelope, NotificationsRunNothing) {
  FakeBackend b;
  EXPECT_EQ(reply(b, R"({"method":"tools/call","params":{"name":"undo"}})"), "<none>");
  EXPECT_TRUE(b.calls.empty());
}

TEST(Envelope, ParseErrors) {
  FakeBackend b;
  for (const char* line : {R"({"id":1} {"id":2})", "{bad", "[1,"}) {
    const Json r = Json::parse(reply(b, line));
    EXPECT_EQ(r["error"]["code"], -32700) << line;
    EXPECT_TRUE(r["id"].is_null());
    EXPECT_TRUE(r["error"]["message"].get<std::string>().starts_with("parse error: ")) << r;
  }
}

TEST(Envelope, SizeLimitIsOnTheTrimmedLine) {
  FakeBackend b;
  // {"id":1,"method":"ping","x":"aaaa..."} padded to exactly the limit.
  const std::string head = R"({"id":1,"method":"ping","x":")";
  std::string line = head + std::string(vorlane::mcp::kMaxMessageBytes - head.size() - 2, 'a') + "\"}";
  ASSERT_EQ(line.size(), vorlane::mcp::kMaxMessageBytes);
  EXPECT_EQ(reply(b, "  " + line + " \r\n"), R"({"id":1,"jsonrpc":"2.0","result":{}})");
  line.insert(head.size(), "a");
  EXPECT_EQ(reply(b, line),
            R"j({"error":{"code":-32600,"message":"message too large (16 MB max)"},"id":null,"jsonrpc":"2.0"})j");
}

TEST(StdioLoop, LinesRepliesAndTheEnd) {
  FakeBackend b;
  const std::string input =
      "\n"
      "{\"id\":1,\"method\":\"ping\"}\r\n"
      "   \n"
      "{\"id\":2,\"method\":\"x\xff\"}\n"
      "{\"method\":\"notifications/initialized\"}\n"
      "\xc3\n"  // a character cut by the line feed
      "{\"id\":3,\"method\":\"ping\"}";  // no final line feed
  EXPECT_EQ(serve(b, input),
            "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}\n"
            "{\"error\":{\"code\":-32700,\"message\":\"message is not valid UTF-8\"},\"id\":null,\"jsonrpc\":\"2.0\"}\n"
            "{\"error\":{\"code\":-32700,\"message\":\"message is not valid UTF-8\"},\"id\":null,\"jsonrpc\":\"2.0\"}\n"
            "{\"id\":3,\"jsonrpc\":\"2.0\",\"result\":{}}\n");
  EXPECT_EQ(serve(b, ""), "");
}

TEST(StdioLoop, UnicodeWhiteSpaceIsTrimmed) {
  FakeBackend b;
  // NO-BREAK SPACE and IDEOGRAPHIC SPACE around the message.
  EXPECT_EQ(serve(b, "\xc2\xa0{\"id\":1,\"method\":\"ping\"}\xe3\x80\x80\n"), "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}\n");
}

TEST(StdioLoop, OversizedLinesAreRefusedAsTheyStream) {
  FakeBackend b;
  const std::size_t max = vorlane::mcp::kMaxMessageBytes;
  const std::string too_large =
      R"j({"error":{"code":-32600,"message":"message too large (16 MB max)"},"id":null,"jsonrpc":"2.0"})j";
  const std::string ok = R"({"id":9,"jsonrpc":"2.0","result":{}})";
  const std::string head = R"({"id":9,"method":"ping","x":")";
  const std::string exact = head + std::string(max - head.size() - 2, 'a') + "\"}";
  std::string input;
  input += " \t" + exact + std::string(3 * max / 2, ' ') + "\n";  // long white-space tail
  input += std::string(max + 1, 'a') + "\n";
  input += exact + "\xe3\x80\x80" + "b\n";  // one character past the limit, after white space
  input += std::string(max + 5, 'a') + "\xff\n";  // both: the encoding fault wins
  input += exact + "\n";
  EXPECT_EQ(serve(b, input), ok + "\n" + too_large + "\n" + too_large + "\n" +
                                 R"({"error":{"code":-32700,"message":"message is not valid UTF-8"},"id":null,"jsonrpc":"2.0"})" +
                                 "\n" + ok + "\n");
}

TEST(StdioLoop, AClosedOutputEndsTheLoopWithAFailure) {
  ::signal(SIGPIPE, SIG_IGN);
  FakeBackend b;
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  ::close(out[0]);
  const std::string line = "{\"id\":1,\"method\":\"ping\"}\n";
  ASSERT_EQ(::write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
  ::close(in[1]);
  auto r = vorlane::mcp::serve_fds(b, in[0], out[1]);
  ASSERT_FALSE(r.has_value());
  EXPECT_FALSE(r.error().empty());
  ::close(in[0]);
  ::close(out[1]);
}
