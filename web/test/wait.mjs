// Waiting for what a page or a browser reports: the tests' one deadline, which only
// bounds a failure, as the C++ tests have it (tools/screen/wait.h), and a poll for a
// state no event marks.
import { readFileSync } from 'node:fs';

export const deadline = Number(/busyMachineDeadlineMs = (\d+);/.exec(
  readFileSync(new URL('../../tools/screen/wait.h', import.meta.url), 'utf8'))[1]);

// Polls a condition, which may be asynchronous, until it holds or the time is up;
// says whether it held.
export async function until(holds, timeoutMs = deadline, pollMs = 100) {
  for (const end = Date.now() + timeoutMs; Date.now() < end;) {
    if (await holds()) return true;
    await new Promise((resolve) => setTimeout(resolve, pollMs));
  }
  return holds();
}
