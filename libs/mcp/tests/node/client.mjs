// The official MCP TypeScript client talks to `vorlane-tables-cli mcp` over
// stdio: it connects, lists the tools and calls some of them.
// Usage: node client.mjs <path of vorlane-tables-cli>
import assert from "node:assert/strict";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const cli = process.argv[2];
assert.ok(cli, "usage: node client.mjs <vorlane-tables-cli>");

const transport = new StdioClientTransport({ command: cli, args: ["mcp"], stderr: "pipe" });
let announced = "";
transport.stderr?.on("data", (chunk) => (announced += chunk));
const client = new Client({ name: "vorlane-sdk-test", version: "0.1.0" });

let passed = 0;
async function check(name, body) {
  await body();
  passed += 1;
  console.log(`ok - ${name}`);
}

try {
  await client.connect(transport);

  await check("server information", async () => {
    assert.deepEqual(client.getServerVersion(), { name: "vorlane-tables", title: "Vorlane Redive", version: "0.1.0" });
    assert.match(client.getInstructions() ?? "", /Backend: headless \(in-process engine, no window\)\.$/);
    assert.ok(client.getServerCapabilities()?.tools);
  });

  await check("tool list", async () => {
    const { tools } = await client.listTools();
    assert.equal(tools.length, 21);
    assert.equal(tools[0].name, "execute_command");
    assert.equal(tools[20].name, "list_functions");
    const getCell = tools.find((t) => t.name === "get_cell");
    assert.deepEqual(getCell.inputSchema.required, ["cell"]);
    assert.equal(getCell.annotations.readOnlyHint, true);
  });

  await check("set_cell then read_range", async () => {
    const set = await client.callTool({ name: "set_cell", arguments: { cell: "B2", input: "=6*7" } });
    assert.equal(set.isError, false);
    const read = await client.callTool({ name: "read_range", arguments: { range: "B2" } });
    assert.equal(read.isError, false);
    assert.deepEqual(JSON.parse(read.content[0].text).values, [[42]]);
  });

  await check("a failing tool is a result", async () => {
    const r = await client.callTool({ name: "execute_command", arguments: { command: "cell.nope" } });
    assert.equal(r.isError, true);
    assert.equal(r.content[0].text, "execute_command: unknown command `cell.nope`");
  });

  await check("argument check is a protocol error", async () => {
    await assert.rejects(client.callTool({ name: "get_cell", arguments: {} }), /missing required argument `cell`/);
  });

  await check("resources", async () => {
    const { resources } = await client.listResources();
    assert.deepEqual(
      resources.map((r) => r.uri),
      ["vorlane-tables://workbook", "vorlane-tables://commands", "vorlane-tables://functions"],
    );
    const { contents } = await client.readResource({ uri: "vorlane-tables://workbook" });
    assert.equal(JSON.parse(contents[0].text).title, "Book1");
  });

  await client.close();
  assert.match(announced, /MCP server on stdio \(headless/);
  console.log(`${passed} passed, 0 failed`);
} catch (e) {
  console.error(e);
  console.log(`${passed} passed, 1 failed`);
  await client.close().catch(() => {});
  process.exit(1);
}
