# The settings store through the console: integers, texts, presence, deletion.
expect store.reward == 0
expect storestr.NAME == ""
expect stored.reward == false
store-set reward 200
store-set-string UnlockAllWeapons "True"
expect store.reward == 200
expect storestr.UnlockAllWeapons == "True"
expect stored.reward == true
expect store.UnlockAllWeapons == 0
store-set _Diamonds -2147483648
expect store._Diamonds == -2147483648
store-delete reward
expect stored.reward == false
expect store.reward == 0
store-flush
