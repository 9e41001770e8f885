// Writes one line per ISO 3166 country to stdout: alpha-2, alpha-3, German name, continent,
// its languages (ISO 639-1, comma-separated).
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const german = require("i18n-iso-countries/langs/de.json").countries;
const codes = require("i18n-iso-countries/codes.json");
const { countries } = require("countries-list");

// Where the German list offers several names, the short common one.
const shortName = new Set(["RU", "CZ", "TZ", "GB"]);

const alpha3 = new Map(codes.map((c) => [c[0], c[1]]));
const lines = [];
for (const [code, value] of Object.entries(german)) {
  const name = Array.isArray(value) ? value[shortName.has(code) ? 1 : 0] : value;
  const continent = countries[code] ? countries[code].continent : "";
  const languages = countries[code] ? countries[code].languages.join(",") : "";
  lines.push([code, alpha3.get(code) ?? "", name, continent, languages].join("\t"));
}
lines.sort();
process.stdout.write(lines.join("\n") + "\n");
