" Mirvel BASIC scripts
autocmd BufRead,BufNewFile *.mvl setfiletype mirvel
