#pragma once

// Makes every large buffer (decoded pictures, frames on their way to the encoder)
// its own mapping that goes back to the system when freed. By default glibc moves
// such buffers into its heaps once the first one is freed, and pictures freed on
// one thread and allocated on another then leave heaps full of holes: a project
// whose picture cache is bounded would still grow by gigabytes. Call once, first
// thing in main().
void ZGReturnLargeBuffersToTheSystem();
