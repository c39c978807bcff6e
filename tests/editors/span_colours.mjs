// Opens pages in Debian's Chromium, headless, through the playwright-core that package-lock.json
// pins, and prints, for each page, every character that is not white space with the colour the
// browser shows it in: one JSON array of [character, colour] pairs per page, one page a line.
//
//     node span_colours.mjs PAGE...
import { chromium } from "playwright-core";
import { pathToFileURL } from "node:url";

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true });
try {
    const page = await browser.newPage();
    for (const path of process.argv.slice(2)) {
        await page.goto(pathToFileURL(path).href);
        const shown = await page.evaluate(() => {
            const pairs = [];
            const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                const color = getComputedStyle(node.parentElement).color;
                for (const character of node.data) {
                    if (!/\s/u.test(character)) {
                        pairs.push([character, color]);
                    }
                }
            }
            return pairs;
        });
        console.log(JSON.stringify(shown));
    }
} finally {
    await browser.close();
}
