return { answer = 42, big = string.rep("packed ", 300000 / 7) .. string.rep("!", 300000 % 7) }
